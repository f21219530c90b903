// The host's published layout for 64-bit Windows, as plain numbers: record sizes and the offsets of
// the members and slots a host fills or reads, typed in from the published tables. Deliberately
// independent of the project's own declarations (hostapi/): a host built on these numbers checks
// that the module works with the published layout, not merely with a layout it shares.
#pragma once

#include <cstddef>

namespace tavik::rawhost::published {

// PF_InData, 408 bytes.
constexpr std::size_t kInDataSize = 408;
constexpr std::size_t kInCheckoutParam = 0;  // inter.checkout_param
constexpr std::size_t kInCheckinParam = 8;   // inter.checkin_param
constexpr std::size_t kInAddParam = 16;      // inter.add_param
constexpr std::size_t kInInterFunctionsEnd = 72;
constexpr std::size_t kInteractSize = 176;
constexpr std::size_t kInUtils = 176;
constexpr std::size_t kInEffectRef = 184;
constexpr std::size_t kInQuality = 192;
constexpr std::size_t kInVersion = 196;  // PF_SpecVersion { A_short major, minor }
constexpr std::size_t kInNumParams = 208;
constexpr std::size_t kInCurrentTime = 224;
constexpr std::size_t kInTimeStep = 228;
constexpr std::size_t kInTotalTime = 232;
constexpr std::size_t kInLocalTimeStep = 236;
constexpr std::size_t kInTimeScale = 240;
constexpr std::size_t kInShutterAngle = 248;
constexpr std::size_t kInWidth = 252;
constexpr std::size_t kInHeight = 256;
constexpr std::size_t kInExtentHint = 260;
constexpr std::size_t kInDownsampleX = 284;
constexpr std::size_t kInDownsampleY = 292;
constexpr std::size_t kInPixelAspectRatio = 300;
constexpr std::size_t kInPicaBasic = 384;

// PF_OutData, 408 bytes.
constexpr std::size_t kOutDataSize = 408;
constexpr std::size_t kOutMyVersion = 0;
constexpr std::size_t kOutNumParams = 48;
constexpr std::size_t kOutOutFlags = 96;
constexpr std::size_t kOutReturnMsg = 100;
constexpr std::size_t kOutReturnMsgSize = 256;
constexpr std::size_t kOutOutFlags2 = 400;

// PF_UtilCallbacks, 552 bytes: function slots up to `reserved`, but for two data members.
constexpr std::size_t kUtilSize = 552;
constexpr std::size_t kUtilFunctionsEnd = 544;
constexpr std::size_t kUtilBatchFuncData = 24;          // get_batch_func_is_deprecated
constexpr std::size_t kUtilAnsiUnusedData = 208 + 152;  // ansi.unused_longA
constexpr std::size_t kUtilCopy = 64;
constexpr std::size_t kUtilAnsiStrcpy = 208 + 128;

// PF_LayerDef (a world), 120 bytes.
constexpr std::size_t kWorldSize = 120;
constexpr std::size_t kWorldFlags = 16;
constexpr std::size_t kWorldData = 24;
constexpr std::size_t kWorldRowbytes = 32;
constexpr std::size_t kWorldWidth = 36;
constexpr std::size_t kWorldHeight = 40;
constexpr std::size_t kWorldExtentHint = 44;
constexpr std::size_t kWorldPixAspectRatio = 88;

// PF_ParamDef, 176 bytes; its union u at 56.
constexpr std::size_t kParamSize = 176;
constexpr std::size_t kParamId = 0;
constexpr std::size_t kParamType = 12;
constexpr std::size_t kParamName = 16;
constexpr std::size_t kParamNameSize = 32;
constexpr std::size_t kParamFlags = 48;
constexpr std::size_t kParamU = 56;
// Offsets inside u, by kind.
constexpr std::size_t kSliderValue = 0, kSliderValidMin = 68, kSliderValidMax = 72,
                      kSliderSliderMin = 76, kSliderSliderMax = 80, kSliderDefault = 84;
constexpr std::size_t kFixedPrecision = 88, kFixedDisplayFlags = 90;  // else as PF_SliderDef
constexpr std::size_t kFloatValue = 0, kFloatValidMin = 48, kFloatValidMax = 52,
                      kFloatSliderMin = 56, kFloatSliderMax = 60, kFloatDefault = 64,
                      kFloatPrecision = 68, kFloatDisplayFlags = 70, kFloatCurveTolerance = 76;
constexpr std::size_t kPopupValue = 0, kPopupNumChoices = 4, kPopupDefault = 6, kPopupNames = 8;
constexpr std::size_t kCheckBoxValue = 0, kCheckBoxDefault = 4, kCheckBoxName = 8;

// Smart pre-render.
constexpr std::size_t kPreRenderExtraSize = 24;  // input 0, output 8, cb 16
constexpr std::size_t kPreRenderInputSize = 64;
constexpr std::size_t kPreRenderOutputSize = 56;
constexpr std::size_t kPreRenderCallbacksSize = 16;  // checkout_layer 0, GuidMixInPtr 8
constexpr std::size_t kRequestRect = 0;              // PF_RenderRequest at 0 of either input
constexpr std::size_t kRequestChannelMask = 20;
constexpr std::size_t kInputBitdepth = 44;
constexpr std::size_t kSmartInputPreRenderData = 48;
constexpr std::size_t kPreOutResultRect = 0, kPreOutMaxResultRect = 16, kPreOutFlags = 34;
constexpr std::size_t kCheckoutResultSize = 76;
constexpr std::size_t kCheckoutResultRect = 0, kCheckoutMaxResultRect = 16, kCheckoutPar = 32,
                      kCheckoutRefWidth = 44, kCheckoutRefHeight = 48;

// Smart render.
constexpr std::size_t kSmartRenderExtraSize = 16;  // input 0, cb 8
constexpr std::size_t kSmartRenderInputSize = 72;
constexpr std::size_t kSmartRenderCallbacksSize = 24;
constexpr std::size_t kCheckoutLayerPixels = 0, kCheckinLayerPixels = 8, kCheckoutOutput = 16;

// Suites: table sizes and the slots a module of this kind calls.
constexpr std::size_t kBasicSize = 56, kBasicAcquire = 0, kBasicRelease = 8;
constexpr std::size_t kAnsiSuiteSize = 152, kAnsiSuiteSprintf = 120;
constexpr std::size_t kHandleSuiteSize = 48, kHandleNew = 0, kHandleLock = 8, kHandleUnlock = 16,
                      kHandleDispose = 24;
constexpr std::size_t kPFInterfaceSize = 40, kGetNewEffectForEffect = 8;
constexpr std::size_t kEffectSuiteSize = 136, kDisposeEffect = 64;
constexpr std::size_t kStreamSuiteSize = 176, kGetNewEffectStreamByIndex = 40, kDisposeStream = 56;
constexpr std::size_t kDynamicStreamSuiteSize = 144, kGetDynamicStreamFlags = 32,
                      kSetDynamicStreamFlag = 40;

}  // namespace tavik::rawhost::published
