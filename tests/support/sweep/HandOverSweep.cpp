#include "tests/support/sweep/HandOverSweep.h"

#include "engine/core/Game.h"
#include "tests/support/TempDir.h"
#include "tests/support/sweep/NextScreenCheck.h"
#include "tests/support/sweep/SweepGame.h"
#include "tests/support/walk/RandomChecks.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

namespace sweep {
namespace {

namespace fs = std::filesystem;

// After a press, its move, press and release reach the game.
constexpr int kTailMs = 200;
// The next screen's buttons are looked at this long past the window: some show late (a comics'
// NEXT once its words are in), some slide in.
constexpr int kAfterPlacesLookMs = 3'000;
// The next screen comes within this of the hand-over's last step.
constexpr int kArrivalWithinMs = 120'000;
// A copy of the game that runs longer than this (of real time) hangs.
constexpr unsigned kCopyHangsAfterSeconds = 600;

double CpuSeconds() {
    double seconds = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        seconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return seconds;
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n')
            c = ' ';
    return text;
}

std::string StartText(const HandOver& handOver) {
    return std::to_string(handOver.scene) + ":" + std::to_string(handOver.value);
}

std::string OffsetText(int offsetMs) {
    return (offsetMs < 0 ? "T" : "T+") + std::to_string(offsetMs) + " ms";
}

void AddPlaces(std::vector<ButtonPlace>& places, const std::vector<ButtonPlace>& more) {
    for (const ButtonPlace& place : more) {
        bool known = false;
        for (const ButtonPlace& kept : places)
            known = known || (kept.x == place.x && kept.y == place.y);
        if (!known)
            places.push_back(place);
    }
}

// The game of one hand-over and its copies: the first copy looks for the arrival and the places
// shown; the game itself then runs the hand-over again, making a copy at every frame of the
// window for every place, which presses there, runs on and checks.
class Sweeper {
public:
    Sweeper(const HandOver& handOver, const SweepSettings& settings)
        : m_handOver(handOver), m_settings(settings), m_start{handOver.what, handOver.scene, handOver.value},
          m_game(m_host, m_start), m_watch(m_start) {}

    SweepReport Run() {
        const double cpuBefore = CpuSeconds();
        if (!m_game.Boot())
            m_report.setupFailure = "the start did not come: " + m_game.Failure();
        else if (Discover())
            Sweep();
        m_report.cpuSeconds = CpuSeconds() - cpuBefore;
        return m_report;
    }

private:
    enum class Copy { kNone, kDiscovery, kPress };

    void AfterPass() {
        m_watch.AfterPass(m_game.Game());
        if (m_copy == Copy::kDiscovery)
            LookAround();
        else if (m_copy == Copy::kNone)
            MakePressCopies();
    }

    bool Bring() { return m_game.RunToTheStart() && (!m_handOver.bring || m_handOver.bring(m_game)); }

    // ---- The discovery copy ----

    void LookAround() {
        EGame& game = m_game.Game();
        const std::int64_t now = m_game.Now();
        if (!m_arrival && m_broughtAbout && m_handOver.arrived(game))
            m_arrival = now;
        if (!m_arrival) {
            for (const ButtonRole role : m_handOver.before)
                if (std::vector<ButtonPlace> places = LivePlaces(game, role); !places.empty())
                    m_lastBefore[static_cast<std::size_t>(role)] = std::move(places);
            return;
        }
        // Where a button comes to rest: panels slide in.
        for (const ButtonRole role : m_handOver.after)
            if (std::vector<ButtonPlace> places = LivePlaces(game, role); !places.empty())
                m_lastAfter[static_cast<std::size_t>(role)] = std::move(places);
    }

    bool Discover() {
        m_game.afterPass = [this] { AfterPass(); };
        const fs::path result = m_files.Path() / "discovery.txt";
        const fs::path bringFile = m_files.Path() / "bring.txt";
        const std::size_t recordedAtStart = m_game.Record().size();
        const int status = Fork([&] {
            m_copy = Copy::kDiscovery;
            std::ofstream out(result, std::ios::binary);
            if (!Bring()) {
                out << "fail\nthe steps to the hand-over: " << OneLine(m_game.Failure()) << "\n";
                return;
            }
            // The copies press into the same input the hand-over's steps gave here, at the same
            // times, whatever their press changed.
            if (m_game.RecordReplays())
                std::ofstream(bringFile, std::ios::binary) << m_game.Record().substr(recordedAtStart);
            const std::int64_t brought = m_game.Now();
            m_broughtAbout = true;
            if (!m_game.PassUntil([&] { return m_arrival.has_value(); }, "the next screen", kArrivalWithinMs) ||
                !m_game.PassTo(*m_arrival + m_settings.windowMs + kAfterPlacesLookMs)) {
                out << "fail\nthe next screen did not come (" << brought << " ms): " << OneLine(m_game.Failure())
                    << "\n";
                return;
            }
            std::vector<ButtonPlace> places;
            for (const ButtonRole role : m_handOver.before)
                AddPlaces(places, m_lastBefore[static_cast<std::size_t>(role)]);
            for (const ButtonRole role : m_handOver.after)
                AddPlaces(places, m_lastAfter[static_cast<std::size_t>(role)]);
            out << "arrival\n" << *m_arrival << "\n";
            for (const ButtonPlace& place : places)
                out << place.x << " " << place.y << " " << place.name << "\n";
        });
        std::istringstream lines(testsupport::ReadFileText(result));
        std::string head;
        std::getline(lines, head);
        if (head != "arrival") {
            std::string why;
            std::getline(lines, why);
            m_report.setupFailure =
                why.empty() ? "the discovery copy ended with status " + std::to_string(status) : why;
            return false;
        }
        lines >> m_report.arrivalMs;
        m_bringSteps = testsupport::ReadFileText(bringFile);
        ButtonPlace place;
        while (lines >> place.x >> place.y && std::getline(lines >> std::ws, place.name))
            m_report.places.push_back(place);
        if (m_report.places.empty())
            m_report.setupFailure = "no button shown before or after";
        return !m_report.places.empty();
    }

    // ---- The sweep ----

    void Sweep() {
        // Here to the window's end; in a press copy, until its press has gone in and the next
        // screen has come.
        const auto end = [&] {
            return m_copy == Copy::kPress ? std::max(m_press.atMs, m_report.arrivalMs) + kTailMs
                                          : m_report.arrivalMs + m_settings.windowMs + kTailMs;
        };
        const bool brought = (m_bringSteps.empty() ? Bring() : m_game.Run(m_bringSteps)) && m_game.PassTo(end());
        if (m_copy == Copy::kPress)
            FinishPressCopy();
        if (!brought && m_report.setupFailure.empty())
            m_report.setupFailure = "the hand-over did not come again: " + m_game.Failure();
    }

    void MakePressCopies() {
        const std::int64_t now = m_game.Now();
        const int offset = static_cast<int>(now - m_report.arrivalMs);
        if (offset < -m_settings.windowMs || offset > m_settings.windowMs)
            return;
        const int frame = m_frame++;
        for (std::size_t index = 0; index < m_report.places.size(); ++index) {
            if (m_settings.pick && !m_settings.pick(frame, offset, index))
                continue;
            const ButtonPlace& place = m_report.places[index];
            ++m_report.presses;
            const fs::path result = m_files.Path() / "press.txt";
            std::error_code ignored;
            fs::remove(result, ignored);
            const int status = Fork([&] {
                m_copy = Copy::kPress;
                m_press = PressFailure{offset, now, place, index, {}, {}, {}};
                m_thorough = !m_settings.thorough || m_settings.thorough(frame, offset, index);
                m_game.Note("the sweep's press at " + place.name + ", " + OffsetText(offset));
                m_game.Run("click " + std::to_string(place.x) + " " + std::to_string(place.y) + "\n");
            });
            if (m_copy == Copy::kPress)
                return; // the copy runs on from here
            ReadPressResult(result, status, PressFailure{offset, now, place, index, {}, {}, {}});
        }
    }

    // The press copy, once its press has gone in and the next screen has come: the screen
    // checked, the result written.
    void FinishPressCopy() {
        std::ofstream out(m_files.Path() / "press.txt", std::ios::binary);
        // A walk's steps react to what they find (a minigame's pieces), and cannot go on past
        // whatever the press opened over them; the next screen was not reached to be checked.
        if (!m_game.Ok() && m_bringSteps.empty()) {
            out << "unchecked\nsteps\n" << OneLine(m_game.Failure()) << "\n";
            out.close();
            _exit(0);
        }
        if (!m_game.Ok())
            m_game.FailCheck("steps", "the hand-over's own steps stopped after the press: " + m_game.Failure());
        else if (!m_watch.Early())
            CheckTheNextScreen(m_game, m_thorough, m_stderrFile);
        std::string check = m_game.FailedCheck();
        std::string detail = m_game.Failure();
        // A level that hands over before its story lets it is the fault, whatever failed after.
        if (m_watch.Early()) {
            check = m_watch.Early()->check;
            detail = m_watch.Early()->detail;
        }
        if (check.empty()) {
            out << "ok\n";
        } else {
            fs::path replay;
            if (m_game.RecordReplays() && !m_settings.replayFolder.empty())
                replay = WriteReplay(check, detail);
            out << "fail\n" << OneLine(check) << "\n" << OneLine(detail) << "\n" << replay.string() << "\n";
        }
        out.close();
        std::fflush(nullptr);
        _exit(0);
    }

    fs::path WriteReplay(const std::string& check, const std::string& detail) {
        std::error_code ignored;
        fs::create_directories(m_settings.replayFolder, ignored);
        const fs::path file = m_settings.replayFolder /
                              (std::string(m_handOver.id) + "_" + std::to_string(m_press.offsetMs) + "ms_" +
                               std::to_string(m_press.place.x) + "_" + std::to_string(m_press.place.y) + ".txt");
        std::ofstream out(file, std::ios::binary);
        out << "# Hand-over sweep: " << m_handOver.what << " (" << m_handOver.id << "); the press at "
            << m_press.place.name << " (" << m_press.place.x << " " << m_press.place.y << ") at "
            << OffsetText(m_press.offsetMs) << " from the next screen's coming, at " << m_press.atMs
            << " ms.\n# Failed: " << OneLine(check) << ": " << OneLine(detail)
            << "\n# From build/demo_game:\n#   VORREL_INPUT_SCRIPT=<this file> VORREL_START=" << StartText(m_handOver)
            << " ../game/game\n# in-process, with the \"# expect\" checks: random_player --replay <this file> --start "
            << StartText(m_handOver) << "\n# with every check of the sweep (\"diary shown\" and the warnings too): "
            << "hand_over_sweep --hand-over " << m_handOver.id << " --at " << m_press.offsetMs << " --place "
            << m_press.placeIndex << "\n\n"
            << m_game.Record();
        return file;
    }

    void ReadPressResult(const fs::path& result, int status, PressFailure failure) {
        std::istringstream lines(testsupport::ReadFileText(result));
        std::string head;
        std::getline(lines, head);
        if (head == "ok")
            return;
        if (head == "unchecked") {
            std::getline(lines, failure.check);
            std::getline(lines, failure.detail);
            m_report.unchecked.push_back(std::move(failure));
            return;
        }
        if (head == "fail") {
            std::string replay;
            std::getline(lines, failure.check);
            std::getline(lines, failure.detail);
            std::getline(lines, replay);
            failure.replay = replay;
        } else {
            failure.check = "crashed";
            failure.detail = WIFSIGNALED(status)
                                 ? "the copy ended by signal " + std::to_string(WTERMSIG(status))
                                 : "the copy ended with status " + std::to_string(status) + " and no result";
        }
        m_report.failures.push_back(std::move(failure));
    }

    // Runs body in a copy of this process and waits for it; the copy leaves through _exit once
    // body returns, unless body has made it one that runs on (a press copy).
    int Fork(const std::function<void()>& body) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // What the game writes there is read back for the failure's message.
            const int fd = open(m_stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) {
                dup2(fd, STDERR_FILENO);
                close(fd);
            }
            alarm(kCopyHangsAfterSeconds);
            body();
            if (m_copy == Copy::kPress)
                return 0;
            std::fflush(nullptr);
            _exit(0);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid)
            return -1;
        return status;
    }

    const HandOver& m_handOver;
    const SweepSettings& m_settings;
    randomplay::LevelStart m_start;
    testsupport::TempDir m_files;
    fs::path m_stderrFile = m_files.Path() / "stderr.txt";
    testsupport::GameHost m_host;
    SweepGame m_game;
    randomplay::EndingWatch m_watch;
    Copy m_copy = Copy::kNone;
    // The frames of the window so far.
    int m_frame = 0;
    SweepReport m_report;
    // The discovery's findings: the arrival, the places, the input of the hand-over's steps when
    // they were scripted throughout.
    std::optional<std::int64_t> m_arrival;
    // The arrival is looked for once the hand-over's steps are done.
    bool m_broughtAbout = false;
    std::string m_bringSteps;
    std::vector<ButtonPlace> m_lastBefore[static_cast<std::size_t>(ButtonRole::kMenuButtons) + 1];
    std::vector<ButtonPlace> m_lastAfter[static_cast<std::size_t>(ButtonRole::kMenuButtons) + 1];
    // A press copy's press, and how it is checked.
    PressFailure m_press;
    bool m_thorough = true;
};

} // namespace

SweepReport SweepHandOver(const HandOver& handOver, const SweepSettings& settings) {
    return Sweeper(handOver, settings).Run();
}

std::string Describe(const HandOver& handOver, const PressFailure& failure) {
    std::string text = std::string(handOver.id) + " (" + handOver.what + ", start " + StartText(handOver) +
                       "): the press at " + failure.place.name + " (" + std::to_string(failure.place.x) + ", " +
                       std::to_string(failure.place.y) + ") at " + OffsetText(failure.offsetMs) + " (" +
                       std::to_string(failure.atMs) + " ms): " + failure.check + " failed: " + failure.detail;
    if (!failure.replay.empty())
        text += "; replay: " + failure.replay.string() + " with VORREL_START=" + StartText(handOver);
    return text + "; alone: hand_over_sweep --hand-over " + handOver.id + " --at " + std::to_string(failure.offsetMs) +
           " --place " + std::to_string(failure.placeIndex);
}

} // namespace sweep
