/*
 * Stores the message as UTF-8 text for std::runtime_error; message() decodes it back.
 */
#include "maintenance/MaintenanceError.h"

MaintenanceError::MaintenanceError(const QString& message) : std::runtime_error(message.toStdString()) {}
