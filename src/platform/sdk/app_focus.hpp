// A full-screen advert on a phone covers the game: the application goes to the background while it
// shows and comes back when it closes. On the desktop nothing happens.
#pragma once

namespace stv {

class Engine;

void set_covered_by_advert(Engine& engine, bool covered);

}  // namespace stv
