/*
 * Holds the program's one MainWindowServices, made on first use.
 */
#include "shell/MainWindowServices.h"

MainWindowServices& mainWindowServices() {
    static MainWindowServices services;
    return services;
}
