// File permissions that bite in tests, also when the tests run as root.
//
// Root passes every permission check through its DAC override capabilities,
// so a read-only folder would not stop it from writing. For the lifetime of
// this object the calling thread gives those capabilities up from its
// effective set (they stay permitted and come back at the end), so that the
// file permissions apply as they would to any user.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class PermissionsApply {
public:
    PermissionsApply()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        if ((reduced[0].effective & mask) == 0) {
            m_applies = true; // nothing to give up
            return;
        }
        reduced[0].effective &= ~mask;
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
        m_applies = m_active;
    }
    ~PermissionsApply()
    {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // False when the thread could not give its override capabilities up, so
    // permission bits still do not stop it.
    bool applies() const { return m_applies; }

    PermissionsApply(const PermissionsApply &) = delete;
    PermissionsApply &operator=(const PermissionsApply &) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
    bool m_applies = false;
};
