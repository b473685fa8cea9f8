#pragma once

#include <string>
#include <vector>

// Minimum and median of a set of measurements.
struct Stats
{
    double minimum = 0.0, median = 0.0;

    static Stats of (std::vector<double> values);
};

// One reverb type at one rate and block size. Times per stereo sample are in
// nanoseconds, block times in microseconds.
struct Row
{
    const char* type = "";
    double sampleRate = 0.0;
    int blockSize = 0;
    Stats engine, literal;
    double floorNanoseconds = 0.0;
    double serialNanoseconds = 0.0; // Bloom's serial chain; 0 where there is none worth a figure
    double changeBlockMicros = 0.0, plainBlockMicros = 0.0;
    double silenceNanoseconds = 0.0;
    bool silenceDecayed = false;
    bool identical = true;
    long allocations = 0;

    double realtimeFactor() const { return 1e9 / (engine.minimum * sampleRate); }
    double speedUp() const { return literal.minimum / engine.minimum; }
    double overFloor() const { return engine.minimum / floorNanoseconds; }
};

// The cost of input far below hearing, against silence, in ns per stereo
// sample: silence, 1e-38 noise, subnormal noise, a constant 1e-30.
struct TinyRow
{
    const char* type = "";
    double sampleRate = 0.0;
    int blockSize = 0;
    double nanoseconds[4] {};

    double worstAgainstSilence() const;
};

// The benchmark's table, printed row by row as the rows come in, and
// optionally written as CSV; then the small table of tiny inputs.
class ResultTable
{
public:
    void printHeader (int runs, double seconds) const;
    void printRow (const Row& row) const;
    void printFooter() const;
    void add (const Row& row) { rows.push_back (row); }
    void add (const TinyRow& row) { tinyRows.push_back (row); }
    void printTinyInputs() const;

    bool writeCsv (const std::string& path) const;
    bool allIdenticalWithoutAllocations() const;

private:
    std::vector<Row> rows;
    std::vector<TinyRow> tinyRows;
};
