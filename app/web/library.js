// JavaScript that the compiled code calls. SDL's audio calls emscripten's autoResumeAudioContext
// and dynCall from its own JavaScript, which the linker does not see; naming them as what this
// library needs brings them in.
mergeInto(LibraryManager.library, {
  roach_sdl_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  roach_sdl_needs: function () {},
});
