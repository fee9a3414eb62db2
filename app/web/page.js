// The game's side of the page (linked in before the compiled code): the saves' IndexedDB mount,
// the frame record the page reads, and the end of a run.

// The page's canvas is the game's display: SDL's driver for it is named, as a desktop's would be
// found from its environment.
Module.preRun = (Module.preRun || []).concat(function () {
  ENV.SDL_VIDEODRIVER = 'emscripten';
});

// Mounts the data folder on IndexedDB, reads the saves back from it, then starts the run.
Module.roachMount = function (folder) {
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  FS.syncfs(true, function (error) {
    if (error) console.error('The saves could not be read: ' + error);
    var status = Module._rr_web_start();
    if (status !== 0) Module.roachEnded(status);
  });
};

// Writes the data folder back to IndexedDB. One write at a time: a save made while one is under
// way is written once that one is done.
Module.roachSaves = { asked: 0, written: 0 };
Module.roachSync = (function () {
  var busy = false, again = false;
  function run() {
    busy = true;
    var asked = ++Module.roachSaves.asked;
    FS.syncfs(false, function (error) {
      if (error) console.error('The saves could not be written: ' + error);
      else Module.roachSaves.written = asked;
      busy = false;
      if (again) {
        again = false;
        run();
      }
    });
  }
  return function () {
    if (busy) again = true; else run();
  };
})();

// The page's clock of each frame run: when the first one came, and the last frames' times.
Module.roachFrames = { first: null, times: [], count: 0 };
Module.roachFrame = function (count) {
  var now = performance.now();
  var f = Module.roachFrames;
  if (f.first === null) f.first = now;
  f.count = count;
  f.times.push(now);
  if (f.times.length > 2000) f.times.splice(0, f.times.length - 1000);
};

// The run is over (Close on the title, or a failure): the page says so.
Module.roachEnded = function (status) {
  if (Module.onRunEnded) Module.onRunEnded(status);
};
