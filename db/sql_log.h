#pragma once
// The optional statement logs of the access layer (statements, failed statements, slow ones).
// A log is off while its FileName is empty.

#include "common/datetime.h"

#include <cstdint>
#include <string>

struct TSQL_Login {
    std::string FileName;     // empty: log off
    std::int32_t MaxSize = 0; // bytes; 0: never rotate
    std::string Prefix;       // written after the address in each start entry
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    std::int32_t SlowThreshold = 0; // seconds; 3 once armed
};

// Arms a log when it has a file name: threshold 3 s, and a file grown past MaxSize moves aside to
// <name>.000, <name>.001, … (the first free number).
void ArmSqlLog(TSQL_Login& log);
void DisarmSqlLog(TSQL_Login& log);

// Entries. Each returns 0, or 1 (no file name), 2 (cannot open), 3 (write failed).
int WriteSqlLogStart(TSQL_Login& log, TDateTime start, const std::string& statement);
int WriteSqlLogOk(TSQL_Login& log, TDateTime end, double seconds);
int WriteSqlLogError(TSQL_Login& log, TDateTime end, const std::string& error);
