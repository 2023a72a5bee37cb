#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace gw {

/// The game's command line.
struct Options {
    static constexpr double kDefaultSeconds = 10;    ///< headless run without --seconds or --frames
    static constexpr double kMaxSeconds = 1e6;       ///< about eleven days of game time
    static constexpr long long kMaxFrames = 1000000000;
    static constexpr float kMinFrameDt = 1e-4f;      ///< seconds
    bool help = false;
    bool version = false;
    bool headless = false;
    bool benchmark = false;
    bool fullscreen = false;
    bool mute = false;
    std::string scene;                     ///< name or build index; empty: the main menu
    std::optional<double> seconds;
    std::optional<long long> frames;
    float frameDt = 1.0f / 60.0f;          ///< seconds per headless frame
    std::filesystem::path dataDir;         ///< empty: the user's data directory
    std::filesystem::path contentDir;      ///< empty: the built-in content folder
    std::filesystem::path inputScript;
    std::filesystem::path logFile;
    std::filesystem::path screenshot;
    std::filesystem::path record;          ///< write every input fed, as a replayable script
    std::filesystem::path dumpState;       ///< write the end state of every object as JSON
    bool digest = false;                   ///< print a hash of the end state and the data files
    bool checkContent = false;             ///< check the content folder's scenes and exit
    std::optional<float> renderScale;      ///< desktop: the world's fixed share of the window's resolution
    int width = 1920;
    int height = 1080;

    /// The headless frames to run: --frames, else --seconds (default kDefaultSeconds) of
    /// --frame-dt frames.
    long long FrameCount() const;

    /// Parses argv; on error returns nullopt and a message naming the bad option.
    static std::optional<Options> Parse(int argc, char** argv, std::string* error);
    static std::string Help();
    /// $XDG_DATA_HOME/groundwork, else ~/.local/share/groundwork.
    static std::filesystem::path DefaultDataDir();
};

} // namespace gw
