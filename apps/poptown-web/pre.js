// Runs before the game: IndexedDB is read into /data before main() reads any save, and the game
// asks for a flush after every save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("poptown-storage");
  FS.syncfs(true, function (err) {
    if (err) console.error("storage load failed: " + err);
    else console.log("storage loaded");
    removeRunDependency("poptown-storage");
  });
});
// Flushes run one at a time; one asked for during a flush runs after it.
(function () {
  var busy = false, again = false;
  Module.poptownFlush = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error("storage flush failed: " + err);
      else console.log("storage flushed");
      if (again) { again = false; Module.poptownFlush(); }
    });
  };
})();
Module.poptownAdvice = [];
