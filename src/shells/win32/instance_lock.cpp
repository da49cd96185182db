#include "shells/win32/instance_lock.h"

#include "shells/win32/windows_api.h"

namespace orv {

namespace {

// "Local\": one copy per logged-on session, as each user has a desktop of their own.
constexpr wchar_t kMutexName[] = L"Local\\Orvandel.SingleCopy";

}  // namespace

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::TryAcquire() {
    if (m_mutex) return true;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kMutexName);
    if (!mutex) return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    m_mutex = mutex;
    return true;
}

void InstanceLock::Release() {
    if (m_mutex) CloseHandle(static_cast<HANDLE>(m_mutex));
    m_mutex = nullptr;
}

}  // namespace orv
