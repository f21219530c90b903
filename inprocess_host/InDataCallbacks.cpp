// The callbacks carried by PF_InData: add_param, checkout_param, checkin_param, the ANSI strcpy
// and the world copy.
#include <algorithm>
#include <cstring>
#include <string>

#include "inprocess_host/CallGuard.h"
#include "inprocess_host/DifferingMembers.h"
#include "inprocess_host/HostCallbacks.h"
#include "inprocess_host/TrapSlots.h"
#include "inprocess_host/WorldCopy.h"

namespace tavik::inprocess {

namespace {

std::string TimeText(A_long time, A_long time_step, A_u_long time_scale) {
  return "time=" + std::to_string(time) + " step=" + std::to_string(time_step) +
         " scale=" + std::to_string(time_scale);
}

// Member by member: the padding of a record the module cleared need not be zero.
bool AllZero(const PF_ParamDef& param) {
  // Clearing by memset gives a reference record for the comparison. The result decides in
  // CheckinParam whether an unknown record is harmless.
  PF_ParamDef zero;
  std::memset(&zero, 0, sizeof zero);
  return DifferingMembers(param, zero).empty();
}

PF_Err AddParam(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def) {
  InProcessHost* current = InProcessHost::Current();
  // Read before the guard is built, because the guard takes it as the call's subject, and before
  // Add changes the count. The host may be null here, which is only handled further down.
  const std::string next = current == nullptr ? "?" : std::to_string(current->Params().Count());
  std::string args = "index=" + std::to_string(index);
  if (def != nullptr) {
    // The search for the terminator is bounded by the array, so a name that fills it completely is
    // not read past its end.
    args += " type=" + std::to_string(def->param_type) + " id=" + std::to_string(def->uu.id) +
            " name=" +
            Quote(std::string(def->name, std::find(def->name, def->name + sizeof def->name, '\0'))
                      .c_str());
  }
  CallGuard call("add_param", args, next);
  if (call.Host() == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  // The fault is answered before the arguments are judged or any state changes, so a failed call
  // adds no parameter.
  if (call.Fails()) return call.Answer(call.FaultCode());
  InProcessHost& host = *call.Host();
  if (!call.RefMatches(effect_ref)) return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  if (host.CurrentCommand() != PF_Cmd_PARAMS_SETUP) {
    call.Misuse("parameters can be added only during PF_Cmd_PARAMS_SETUP");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  if (def == nullptr) {
    call.Misuse("null definition");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  // Add decides whether the index is acceptable. The message quotes `next`, the count before this
  // call: with 4 parameters present, the accepted indices are -1 and 4.
  const PF_Err err = host.Params().Add(index, *def, host.Origin());
  if (err != PF_Err_NONE) call.Misuse("index " + std::to_string(index) + " is not -1 or " + next);
  return call.Answer(err);
}

// Fills the caller's record and remembers its address. That address is what CheckinParam later
// looks for, so the module must check in the same record, not a copy of it.
PF_Err CheckoutParam(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time, A_long time_step,
                     A_u_long time_scale, PF_ParamDef* param) {
  CallGuard call(
      "checkout_param",
      "index=" + std::to_string(index) + " " + TimeText(what_time, time_step, time_scale),
      std::to_string(index));
  if (call.Host() == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (call.Fails()) return call.Answer(call.FaultCode());
  InProcessHost& host = *call.Host();
  if (!call.RefMatches(effect_ref)) return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  if (param == nullptr || !host.Params().Has(index)) {
    call.Misuse("no parameter " + std::to_string(index) + " or null record");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  *param = host.Params().ValueAt(index, ParamTime{what_time, time_step, time_scale});
  // Parameter 0 stands for the layer itself, so its world comes from the current frame. Outside a
  // frame, or without an input, the stored value is left as it is.
  if (index == 0 && host.CurrentFrame() != nullptr && host.CurrentFrame()->input != nullptr) {
    param->u.ld = *host.CurrentFrame()->input->Layer();
  }
  // The list and the ledger are updated together, and only once the record is filled. The ledger
  // text must match the one CheckinParam gives back.
  host.ParamCheckouts().push_back(ParamCheckout{param, index});
  host.HostLedger().Take(Holding::PARAM_CHECKOUT, "param " + std::to_string(index));
  return call.Answer(PF_Err_NONE);
}

// Position of the check-out of `param` in the host's list (the latest one), or -1.
std::ptrdiff_t FindCheckout(InProcessHost* host, const PF_ParamDef* param) {
  // Searching from the end makes repeated check-outs into one record unwind in reverse: after
  // index 3 and then 5, the first check-in releases 5. Counting `i` down to 1 and reading `i - 1`
  // keeps the unsigned index from wrapping.
  if (host == nullptr) return -1;
  const std::vector<ParamCheckout>& checkouts = host->ParamCheckouts();
  for (std::size_t i = checkouts.size(); i > 0; --i) {
    if (checkouts[i - 1].record == param) return static_cast<std::ptrdiff_t>(i - 1);
  }
  return -1;
}

PF_Err CheckinParam(PF_ProgPtr effect_ref, PF_ParamDef* param) {
  InProcessHost* current = InProcessHost::Current();
  // Looked up before the guard exists, because the guard's text needs the parameter index. Without
  // a host the result is -1, so `current` is not dereferenced below.
  const std::ptrdiff_t found = FindCheckout(current, param);
  const std::string subject =
      found < 0 ? std::string("?")
                : std::to_string(current->ParamCheckouts()[static_cast<std::size_t>(found)].index);
  CallGuard call("checkin_param", "index=" + subject, subject);
  if (call.Host() == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (call.Fails()) return call.Answer(call.FaultCode());
  InProcessHost& host = *call.Host();
  if (!call.RefMatches(effect_ref)) return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  // Being absent from the list is not always an error: a record that is still all zero succeeds,
  // while a null pointer or a record with content is misuse.
  if (found < 0) {
    // A record whose members are still all zero is one whose check-out failed or never
    // happened: checking it in releases nothing, like freeing a null pointer.
    if (param != nullptr && AllZero(*param)) {
      call.Note("nothing checked out");
      return call.Answer(PF_Err_NONE);
    }
    call.Misuse("the record is not checked out");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  // The index comes from the host's own list and not from the record, so changes the module made
  // to the record do not disturb the ledger.
  host.HostLedger().Give(Holding::PARAM_CHECKOUT, "param " + subject);
  host.ParamCheckouts().erase(host.ParamCheckouts().begin() + found);
  return call.Answer(PF_Err_NONE);
}

// There is no error code to return, so a bad argument shows only as misuse. Every path returns
// `dest`, and without a host or with a null pointer nothing is copied.
A_char* AnsiStrcpy(A_char* dest, const A_char* src) {
  CallGuard call("strcpy", Quote(src));
  if (call.Host() == nullptr) return dest;
  if (dest == nullptr || src == nullptr) {
    call.Misuse("null destination or source");
    return dest;
  }
  return std::strcpy(dest, src);
}

// The host's view of a world the module passes: one of the command's worlds, no larger than it
// and with its rowbytes.
const KnownWorld* CheckWorld(CallGuard& call, const PF_EffectWorld* world, const char* role) {
  if (world == nullptr) {
    call.Misuse(std::string("null ") + role + " world");
    return nullptr;
  }
  // The lookup goes by pixel address, so the module may pass its own copy of the record, provided
  // `data` still points at row 0.
  const KnownWorld* known = call.Host()->FindWorld(world->data);
  if (known == nullptr) {
    call.Misuse(std::string(role) + " world is none of the host's worlds");
    return nullptr;
  }
  // A smaller width or height is accepted as a view of the upper left part. `rowbytes` must match
  // exactly, sign included, because it decides where each row is found.
  if (world->width < 0 || world->height < 0 || world->width > known->width ||
      world->height > known->height || world->rowbytes != known->rowbytes) {
    call.Misuse(std::string(role) + " world's record does not match the host's " + known->label +
                " world");
    return nullptr;
  }
  return known;
}

PF_Err WorldCopy(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* src_r,
                 PF_Rect* dst_r) {
  InProcessHost* current = InProcessHost::Current();
  // Runs before the checks, so it has to cope with no host, a null world and a world the host does
  // not know.
  auto label = [current](const PF_EffectWorld* world) -> std::string {
    const KnownWorld* known =
        current == nullptr || world == nullptr ? nullptr : current->FindWorld(world->data);
    return world == nullptr ? "null" : known == nullptr ? "unknown" : known->label;
  };
  CallGuard call("copy",
                 "src=" + label(src) + " dst=" + label(dst) +
                     " src_r=" + (src_r == nullptr ? std::string("null") : RectText(*src_r)) +
                     " dst_r=" + (dst_r == nullptr ? std::string("null") : RectText(*dst_r)));
  if (call.Host() == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  if (call.Fails()) return call.Answer(call.FaultCode());
  if (!call.RefMatches(effect_ref)) return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  // Both worlds are checked before the function returns, so one call can report a problem with
  // each.
  const KnownWorld* from = CheckWorld(call, src, "source");
  const KnownWorld* to = CheckWorld(call, dst, "destination");
  if (from == nullptr || to == nullptr) return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  if (from->depth != to->depth) {
    call.Misuse("source and destination differ in depth");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  // A null rectangle means the whole world as the module's record states it, which may be smaller
  // than the host's world.
  const PF_LRect src_rect = src_r != nullptr ? *src_r : PF_LRect{0, 0, src->width, src->height};
  const PF_LRect dst_rect = dst_r != nullptr ? *dst_r : PF_LRect{0, 0, dst->width, dst->height};
  if (!RectInside(src_rect, *src) || !RectInside(dst_rect, *dst)) {
    call.Misuse("rectangle outside its world");
    return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
  }
  // The clock surrounds the pixel copy alone, so checking and logging are not counted as copy
  // time.
  const auto start = CommandTimes::Clock::now();
  CopyWorldPixels(*src, src_rect, *dst, dst_rect, PixelSize(from->depth));
  call.Host()->Times().AddCopy(CommandTimes::Clock::now() - start);
  return call.Answer(PF_Err_NONE);
}

}  // namespace

PF_InteractCallbacks InteractCallbacksTable() {
  PF_InteractCallbacks table{};
  // Traps go in first and the real functions replace some of them. In the reverse order the traps
  // would overwrite the functions.
  FillTraps(table);
  table.checkout_param = CheckoutParam;
  table.checkin_param = CheckinParam;
  table.add_param = AddParam;
  return table;
}

PF_UtilCallbacks UtilCallbacksTable() {
  // Follows the same order as the table above. `strcpy` sits in the nested ANSI table, so it is
  // set separately after the traps.
  PF_UtilCallbacks table{};
  FillTraps(table);
  table.copy = WorldCopy;
  table.ansi.strcpy = AnsiStrcpy;
  return table;
}

}  // namespace tavik::inprocess
