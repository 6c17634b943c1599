#pragma once
// The program's commands made whole: every subsystem's windows and report procedures entered in
// the main window's services. The program fills them once at its start; tests that open windows
// the way a user does fill them too.

void RegisterProgramServices();
