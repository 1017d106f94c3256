#include "script/runtime/cwsExecution.h"

#include <random>

#include "script/runtime/cwsExprs.h"
#include "script/runtime/cwsProgram.h"
#include "script/runtime/cwsScriptObjects.h"
#include "script/util/cwsFileSystem.h"
#include "script/util/cwsXPlatform.h"

namespace cws {

namespace {

uint64_t initialRandomState() {
    std::random_device device;
    uint64_t r = (uint64_t(device()) % 2147483647u) * 32768u;
    return r ^ TcwsExecution::RandomSeedMix;
}

} // namespace

TcwsExecution::TcwsExecution(const TStackLimits& limits, const TcwsProgram* mainProgram)
    : RandomState(initialRandomState()), mainProgram_(mainProgram), activeProgram_(mainProgram) {
    stack_.Prepare(limits);
    callStack_.reserve(size_t(limits.CallDepthLimit > 0 ? limits.CallDepthLimit : 1) + 1);
    resetCallStack();
}

const TcwsMainProgram* TcwsExecution::RootProgram() const noexcept {
    return mainProgram_ ? mainProgram_->RootProgram : nullptr;
}

Ref<IInterface>& TcwsExecution::HostInstance(const void* key) {
    for (auto& [owner, instance] : hostInstances_)
        if (owner == key) return instance;
    return hostInstances_.emplace_back(key, nullptr).second;
}

IcwsFileSystem& TcwsExecution::FileSystem() {
    if (!fileSystem_) fileSystem_ = Ref<IcwsFileSystem>(new TcwsOSFileSystem());
    return *fileSystem_;
}

TcwsFormatSettings& TcwsExecution::FormatSettings() {
    if (!formatSettings_) formatSettings_ = std::make_unique<TcwsFormatSettings>(PlatformFormatSettings());
    return *formatSettings_;
}

TcwsExecution::~TcwsExecution() {
    // Objects that outlive the execution must not point back at it.
    while (firstLive_) RemoveLiveObject(*firstLive_);
}

namespace {

// What one call may still use below the floor: the deepest expression the compiler allows, the
// error's own unwinding and formatting, with room for the sanitizers' larger frames.
constexpr size_t kNativeStackReserve = size_t(1) << 20;

uintptr_t nativeStackFloorOf(const TNativeStackBounds& bounds) noexcept {
    if (!bounds.Lowest || bounds.Size < 2 * kNativeStackReserve) return bounds.Lowest + bounds.Size / 2;
    return bounds.Lowest + kNativeStackReserve;
}

// A thread's stack never moves, and asking for the main thread's bounds reads the process's
// memory map: asked once per thread.
uintptr_t nativeStackFloorOfThisThread() noexcept {
    thread_local const uintptr_t floor = nativeStackFloorOf(CurrentThreadStackBounds());
    return floor;
}

} // namespace

void TcwsExecution::resetCallStack() noexcept {
    callStack_.clear();
    callStack_.push_back({nullptr, mainProgram_});
    activeProgram_ = mainProgram_;
    // A run may start on another thread than the one that made the execution.
    nativeStackFloor_ = nativeStackFloorOfThisThread();
}

void TcwsExecution::EnterCall(const TExprBase* call) {
    callStack_.push_back({call, activeProgram_});
    const bool nativeStackLow = reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < nativeStackFloor_;
    if (callStack_.size() > size_t(stack_.Limits().CallDepthLimit) || nativeStackLow) {
        // The call stack stored with the error is the one of the calls that succeeded.
        callStack_.pop_back();
        RecordErrorExpr(call);
        raiseRecursionExceeded(stack_.Limits().CallDepthLimit);
    }
}

void TcwsExecution::LeaveCall() noexcept {
    if (callStack_.size() <= 1) return;
    activeProgram_ = callStack_.back().Prog;
    callStack_.pop_back();
}

TcwsCallStack TcwsExecution::CallStackList() const {
    TcwsCallStack list;
    list.reserve(callStack_.size() - 1);
    for (size_t i = callStack_.size(); i-- > 1;) list.push_back(callStack_[i]);
    return list;
}

void TcwsExecution::RecordErrorExpr(const TExprBase* expr) noexcept {
    if (errorExpr_) return;
    errorExpr_ = expr;
    // Called while an exception unwinds: without memory for the call stack the place alone stays.
    try {
        errorCallStack_ = CallStackList();
    } catch (...) {
        errorCallStack_.clear();
    }
}

void TcwsExecution::ClearErrorExpr() noexcept {
    errorExpr_ = nullptr;
    errorCallStack_.clear();
}

TcwsExecution::TErrorRecord TcwsExecution::TakeErrorRecord() noexcept {
    TErrorRecord record{errorExpr_, std::move(errorCallStack_)};
    ClearErrorExpr();
    return record;
}

void TcwsExecution::RestoreErrorRecord(TErrorRecord&& record) noexcept {
    errorExpr_ = record.Expr;
    errorCallStack_ = std::move(record.CallStack);
}

void TcwsExecution::PushHandledException(Ref<IInterface> exceptObj, std::exception_ptr raised) {
    if (exceptionObjects_.size() > size_t(stack_.Limits().NestedExceptionLimit))
        raiseExceptionDepthExceeded(int32_t(exceptionObjects_.size()));
    exceptionObjects_.push_back({std::move(exceptObj), std::move(raised)});
}

void TcwsExecution::throwPendingRaise() {
    Ref<IInterface> object;
    std::exception_ptr raised = TakePendingRaise(object);
    std::rethrow_exception(raised);
}

std::exception_ptr TcwsExecution::CurrentRaisedException() const noexcept {
    return exceptionObjects_.empty() ? std::exception_ptr() : exceptionObjects_.back().Raised;
}

void TcwsExecution::PopHandledException() noexcept {
    if (!exceptionObjects_.empty()) exceptionObjects_.pop_back();
}

IInterface* TcwsExecution::CurrentException() const noexcept {
    return exceptionObjects_.empty() ? nullptr : exceptionObjects_.back().Object.get();
}

double TcwsExecution::RandomFloat() noexcept {
    uint64_t x = RandomState ? RandomState : RandomSeedMix;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    RandomState = x;
    return double(x >> 1) * 0x1p-63;
}

void TcwsExecution::raiseStopped(const TExprBase& expr) {
    expr.FailWith<EScriptStopped>(*this, UnicodeString(u"Script was stopped"));
}

void TcwsExecution::AddLiveObject(TScriptObj& object) noexcept {
    object.AttachExecution(this);
    object.PrevLive = lastLive_;
    object.NextLive = nullptr;
    if (lastLive_) lastLive_->NextLive = &object;
    else firstLive_ = &object;
    lastLive_ = &object;
    ++liveCount_;
}

void TcwsExecution::RemoveLiveObject(TScriptObj& object) noexcept {
    object.AttachExecution(nullptr);
    if (object.PrevLive) object.PrevLive->NextLive = object.NextLive;
    else firstLive_ = object.NextLive;
    if (object.NextLive) object.NextLive->PrevLive = object.PrevLive;
    else lastLive_ = object.PrevLive;
    object.NextLive = object.PrevLive = nullptr;
    --liveCount_;
}

void TcwsExecution::DestroyLiveObjects() {
    // Held first, so that clearing one object's fields cannot free another in the middle of the walk.
    std::vector<Ref<TScriptObj>> held;
    held.reserve(size_t(liveCount_));
    for (TScriptObj* object = firstLive_; object; object = object->NextLive) held.emplace_back(object);
    for (const Ref<TScriptObj>& object : held) {
        object->AttachExecution(nullptr);
        object->NextLive = object->PrevLive = nullptr;
    }
    firstLive_ = lastLive_ = nullptr;
    liveCount_ = 0;
    for (const Ref<TScriptObj>& object : held) object->ClearCells();
}

} // namespace cws
