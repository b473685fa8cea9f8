// lumaire-instance-cost: what it costs a host to load a module and make one
// instance ready to play (created, initialised, prepared for 44.1 kHz and
// 512-sample blocks), in a fresh process each time, for the plug-in's CLAP
// and VST 3 modules and its LV2 bundle, and for a peer: an LV2 plug-in built with DPF from
// Debian's archive. Each round runs every subject once, in turn, so that the
// ratios to the peer are taken within a round while the machine's load
// drifts. It also reports whether an instance started any process.
//
//   lumaire-instance-cost [--rounds N] [--clap MODULE] [--vst3 BUNDLE] [--lv2 BUNDLE URI] --peer NAME BUNDLE URI
//   lumaire-instance-cost --one clap MODULE | --one vst3 BUNDLE | --one lv2 BUNDLE URI   (one measurement)

#include "ClapInstanceCost.h"
#include "Lv2InstanceCost.h"
#include "Vst3InstanceCost.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{
struct Subject
{
    std::string name;
    std::vector<std::string> arguments; // after --one
    std::vector<InstanceCost> costs;
};

void printOne (const InstanceCost& cost)
{
    if (! cost.error.empty())
        std::cout << "error " << cost.error << "\n";
    else
        std::cout << cost.wallMilliseconds << " " << cost.cpuMilliseconds << " " << cost.processesStarted << "\n";
}

int measureOne (const std::vector<std::string>& arguments)
{
    if (arguments.size() == 2 && arguments[0] == "clap")
        printOne (ClapInstanceCost::measure (arguments[1]));
    else if (arguments.size() == 3 && arguments[0] == "lv2")
        printOne (Lv2InstanceCost::measure (arguments[1], arguments[2]));
    else if (arguments.size() == 2 && arguments[0] == "vst3")
        printOne (Vst3InstanceCost::measure (arguments[1]));
    else
        return 2;
    return 0;
}

// Runs this program again with --one and reads what it measured.
InstanceCost measureInFreshProcess (const std::vector<std::string>& arguments)
{
    std::vector<std::string> words { "/proc/self/exe", "--one" };
    words.insert (words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    int pipeEnds[2];
    if (pipe (pipeEnds) != 0)
        return { 0, 0, 0, "no pipe" };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);
    pid_t child = 0;
    const auto spawned = posix_spawn (&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    close (pipeEnds[1]);

    std::string output;
    char buffer[256];
    for (ssize_t count; (count = read (pipeEnds[0], buffer, sizeof (buffer))) > 0;)
        output.append (buffer, (size_t) count);
    close (pipeEnds[0]);
    if (spawned != 0)
        return { 0, 0, 0, "could not start the measurement" };
    int status = 0;
    waitpid (child, &status, 0);

    std::istringstream in (output);
    InstanceCost cost;
    if (output.rfind ("error ", 0) == 0)
        cost.error = output.substr (6);
    else if (! (in >> cost.wallMilliseconds >> cost.cpuMilliseconds >> cost.processesStarted))
        cost.error = "the measurement ended without a result (status " + std::to_string (status) + ")";
    return cost;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

void printSummary (const std::vector<Subject>& subjects, int rounds)
{
    std::printf ("Module loaded, one instance created and prepared (%.0f Hz, %u samples), a fresh process each time; %d rounds\n",
                 preparedSampleRate, preparedBlockSize, rounds);
    std::printf ("%-34s | wall ms: min  median    max | cpu ms: median | processes | to the peer (median of rounds)\n", "");

    const auto& peer = subjects.back();
    for (const auto& subject : subjects)
    {
        std::vector<double> wall, cpu, ratios;
        int processes = 0;
        std::string error;
        for (size_t round = 0; round < subject.costs.size(); ++round)
        {
            const auto& cost = subject.costs[round];
            if (! cost.error.empty())
            {
                error = cost.error;
                continue;
            }
            wall.push_back (cost.wallMilliseconds);
            cpu.push_back (cost.cpuMilliseconds);
            processes = std::max (processes, cost.processesStarted);
            if (peer.costs[round].error.empty())
                ratios.push_back (cost.wallMilliseconds / peer.costs[round].wallMilliseconds);
        }

        if (wall.empty())
        {
            std::printf ("%-34s | %s\n", subject.name.c_str(), error.c_str());
            continue;
        }
        std::printf ("%-34s | %13.1f %7.1f %6.1f | %14.1f | %9d | %.2fx\n", subject.name.c_str(),
                     *std::min_element (wall.begin(), wall.end()), median (wall), *std::max_element (wall.begin(), wall.end()),
                     median (cpu), processes, median (ratios));
    }
}

int usage()
{
    std::cerr << "usage: lumaire-instance-cost [--rounds N] [--clap MODULE] [--vst3 BUNDLE] [--lv2 BUNDLE URI] --peer NAME BUNDLE URI\n";
    return 2;
}
} // namespace

int main (int argc, char** argv)
{
    const std::vector<std::string> args (argv + 1, argv + argc);
    if (! args.empty() && args[0] == "--one")
        return measureOne ({ args.begin() + 1, args.end() });

    int rounds = 15;
    std::vector<Subject> subjects;
    Subject peer;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const auto remaining = args.size() - i - 1;
        if (args[i] == "--rounds" && remaining >= 1)
            rounds = std::max (1, std::atoi (args[++i].c_str()));
        else if (args[i] == "--clap" && remaining >= 1)
            subjects.push_back ({ "Lumaire Verb (CLAP)", { "clap", args[++i] }, {} });
        else if (args[i] == "--vst3" && remaining >= 1)
            subjects.push_back ({ "Lumaire Verb (VST 3)", { "vst3", args[++i] }, {} });
        else if (args[i] == "--lv2" && remaining >= 2)
        {
            subjects.push_back ({ "Lumaire Verb (LV2)", { "lv2", args[i + 1], args[i + 2] }, {} });
            i += 2;
        }
        else if (args[i] == "--peer" && remaining >= 3)
        {
            peer = { args[i + 1] + " (DPF, LV2)", { "lv2", args[i + 2], args[i + 3] }, {} };
            i += 3;
        }
        else
            return usage();
    }
    if (subjects.empty() || peer.arguments.empty())
        return usage();
    subjects.push_back (peer);

    // One run of each first, not counted: the files are then in the cache.
    for (auto& subject : subjects)
        measureInFreshProcess (subject.arguments);

    for (int round = 0; round < rounds; ++round)
        for (auto& subject : subjects)
            subject.costs.push_back (measureInFreshProcess (subject.arguments));

    printSummary (subjects, rounds);
    return 0;
}
