// A console reporter that also keeps each benchmark's time per iteration, for the ratios a
// benchmark program prints after the report.
#ifndef BENCH_TIMED_REPORTER_H
#define BENCH_TIMED_REPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TimedReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.report_big_o &&
                !run.report_rms)
                seconds_[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
    }

protected:
    std::map<std::string, double> seconds_;  // seconds per iteration, by benchmark name
};

#endif
