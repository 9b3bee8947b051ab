#pragma once

#include <string>

namespace quarnet::test {

// A real system keyring for the keyring tests, never the user's own: a
// private session bus with gnome-keyring's Secret Service on it, its keyring
// in a temporary folder and unlocked, and this process pointed at that bus.
// Started at the first call and left running until the process ends (the
// keyring library's bus connection lasts as long as the process, and would
// end the process were the bus to go away); the kernel ends both programs
// with the process. Returns why it could not start (the programs are missing,
// say), empty when the keyring answers.
std::string StartKeyringSession();

}  // namespace quarnet::test
