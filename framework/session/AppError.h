#pragma once
// An error that reached the application's error handler: where it happened and
// what went wrong.

#include <QString>

namespace framework {

struct AppError {
    int number = 0;        // the error's code
    QString message;       // what went wrong
    QString program;       // the program unit in which the failing statement stands
    QString statement;     // the failing statement as written
    int line = 0;          // its line number
};

} // namespace framework
