// The frame runner's pieces under the names the renderer uses: the instance, its parameters and
// errors, the 16-bit mapping. The renderer runs its frames through the runner like every front end.
#pragma once

#include "runner/DepthMapping.h"
#include "runner/EffectInstance.h"
#include "runner/ErrorNames.h"
#include "runner/ParamCatalog.h"
#include "runner/PopupChoices.h"
#include "runner/RunnerError.h"

namespace tavik::renderer {

using runner::DescribeDefault;
using runner::DescribeError;
using runner::DescribeValidRange;
using runner::EFFECT_PARAMS;
using runner::EffectInstance;
using runner::EffectParam;
using runner::EffectParamInfo;
using runner::FixedToDouble;
using runner::FormatNumber;
using runner::FrameRequest;
using runner::FrameTimes;
using runner::InfoOf;
using runner::ParamCatalog;
using runner::ParamTypeName;
using runner::PopupChoices;
using runner::RunnerError;
using runner::ToFile16;
using runner::ToHost16;

}  // namespace tavik::renderer
