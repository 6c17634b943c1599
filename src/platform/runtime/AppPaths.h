#pragma once
// Where the program keeps its files: the program folder (the binary with sysinc.dat,
// Reports.pua and Tools beside it) and the data folder (the database and its work files).
// Both can be moved by the environment so that tests and a person who wants another place can
// run the program in folders of their own.

#include <QString>

namespace paths {

// TARNEVA_PROGRAM_DIR, else the folder of the running binary.
QString programFolder();

// The root under which the data folder lives: the generic data location of this user.
QString commonDataRoot();

// TARNEVA_DATA_DIR when set; else commonDataRoot() + "/TarnevaPU".
QString dataFolder();

}  // namespace paths
