// The game's side of the page (linked in before the compiled code): the saves' IndexedDB mount,
// the start on the page's word, the sound's standstill while the page is hidden, saved pictures
// handed to the browser, the frame record the page reads, and the end of a run.

// The page's canvas is the game's display: SDL's driver for it is named, as a desktop's would be
// found from its environment.
Module.preRun = (Module.preRun || []).concat(function () {
  ENV.SDL_VIDEODRIVER = 'emscripten';
});

// Mounts the data folder on IndexedDB and reads the saves back from it, then starts the run when
// the page says (Module.whenStarted: after the player's start tap); nothing of the game runs before.
Module.roachMount = function (folder) {
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  FS.syncfs(true, function (error) {
    if (error) console.error('The saves could not be read: ' + error);
    var whenStarted = Module.whenStarted || function (run) { run(); };
    whenStarted(function () {
      var status = Module._rr_web_start();
      if (status !== 0) Module.roachEnded(status);
    });
  });
};

// A hidden page is not called for frames, but the browser would go on playing what the mixer last
// queued: the audio output itself stands still until the page is shown again.
document.addEventListener('visibilitychange', function () {
  var audio = Module.SDL2 && Module.SDL2.audioContext;
  if (!audio) return;
  if (document.hidden) audio.suspend();
  else if (Module.roachStarted) audio.resume();
});

// A picture saved from the share screen, handed to the browser: to the system's share sheet where
// the browser takes files there, else as a download. True once the browser has it; false, with
// the reason on the console, when it could not be handed over.
Module.roachSavePicture = function (name, bytes) {
  try {
    var blob = new Blob([bytes], { type: 'image/png' });
    var file = typeof File === 'function' ? new File([blob], name, { type: 'image/png' }) : null;
    if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file] }).catch(function (error) {
        // The player closing the sheet is an answer; a sheet that could not open is not.
        if (error && error.name !== 'AbortError') Module.roachDownload(blob, name);
      });
    } else {
      Module.roachDownload(blob, name);
    }
    return true;
  } catch (error) {
    console.error('The picture ' + name + ' could not be handed to the browser: ' + error);
    return false;
  }
};

// A download of the blob under the name, through an anchor with `download`; the object URL is
// released once the browser has had time to start the download.
Module.roachDownload = function (blob, name) {
  var url = URL.createObjectURL(blob);
  var a = document.createElement('a');
  a.href = url;
  a.download = name;
  a.style.display = 'none';
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  Module.roachPictures = (Module.roachPictures || []).concat(name);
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
