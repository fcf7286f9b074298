// JavaScript the browser's side of the glue links in: SDL's Web Audio output, built here as
// our own static library, calls these two library functions, which emscripten includes only
// when something that is linked asks for them.
mergeInto(LibraryManager.library, {
  gamelayer_keep_audio_functions__deps: ['$autoResumeAudioContext', '$dynCall'],
  gamelayer_keep_audio_functions: function () {},
});
