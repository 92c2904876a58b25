#pragma once
// A sound loaded by Audio::LoadClip, named by the resource path it was loaded with. Audio owns it;
// the pointer stays valid until Audio::Shutdown.

#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

struct AudioClip {
  std::string name;  // the resource path, as given to LoadClip
  std::string file;
  Mix_Chunk* chunk = nullptr;    // decoded samples; none when silent or when streamed
  _Mix_Music* music = nullptr;   // opened the first time the clip plays as music
  bool musicFailed = false;
};

}  // namespace engine
