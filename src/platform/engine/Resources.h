#pragma once
// The resource table: templates ("Box", "Figures/<name>", ...) registered by path, and the
// folder of authored data files.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Node;

// A template: builds its content into a freshly made root node.
struct Prefab {
    std::string name;
    std::function<void(Node& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Resources {
  public:
    static void Register(const std::string& path, Prefab prefab);
    static void Unregister(const std::string& path) { table_.erase(path); }
    // The template at that path, or nullptr (with a warning in the log).
    static const Prefab* Load(const std::string& path);
    static bool Has(const std::string& path);
    static std::vector<std::string> Paths(const std::string& prefix = {});
    static void Clear();

    // Authored data folder (defaults to the source tree's data/).
    static void SetDataDir(const std::string& dir) { dataDir_ = dir; }
    static const std::string& dataDir() { return dataDir_; }
    static std::string DataPath(const std::string& relative) { return dataDir_ + "/" + relative; }

  private:
    static inline std::map<std::string, Prefab> table_;
    static inline std::string dataDir_ = CUBEWELL_DATA_DIR;
};

}  // namespace engine
