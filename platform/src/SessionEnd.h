#pragma once

// The signals that end a session (a logout or a shutdown, Ctrl+C, a closed terminal) become one
// request that the event pump hands to the game. SDL is kept from turning them into a quit.
namespace platform::detail {

// Takes SIGTERM, SIGINT and SIGHUP over for the platform's session, except one the process
// ignores (as under nohup). Each stays taken over after it came: `timeout` sends its signal
// twice, to the game and to its process group.
void InstallSessionEndSignals();
// Puts back what handled them before and forgets a request nobody took.
void RestoreSessionEndSignals();
// Installs them for the rest of the program: the two calls above then leave them, and a request
// that came before the platform started, as they are.
void InstallSessionEndSignalsForTheProgram();
// Whether one of them arrived since the install or the last call that said so.
bool TakeSessionEndRequest();

} // namespace platform::detail
