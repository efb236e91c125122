#pragma once

// What the system tells about a serial device that would not open: the platform's part of
// "port in use" and "access refused". (On Windows the serial device reads them from the
// system's error itself: WinSerialDevice.)

#include "link/serial/ByteDevice.h"

#include <string>

namespace skz {

// Linux: a device that Qt could not open for want of rights, with Qt's `reason`: held by
// another program (the user has the rights; a lock file may name the holder), or refused
// to this user.
ByteDevice::Failure PermissionFailure(const std::string& device, std::string reason);

// The group that owns the device, which a user must belong to for access; empty where the
// system keeps no such groups (Windows) or does not say.
std::string OwningGroup(const std::string& device);

// Whether the user of this process belongs to the group named.
bool InGroup(const std::string& name);

} // namespace skz
