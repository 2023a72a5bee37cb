// The page around the game (docs/web.md): loading with progress, the data folder in the
// browser's storage, the first tap (full screen, sound), and the game's reports.
"use strict";
(function () {
  const started = performance.now();
  const $ = (id) => document.getElementById(id);
  const canvas = $("canvas");
  const params = new URLSearchParams(location.search);
  // The game's command line from the address: ?args=--scene%20Level1 (docs/web.md).
  const args = (params.get("args") || "").split(" ").filter((a) => a.length > 0);
  let codeShare = 0, dataShare = 0;

  function progress(text) {
    $("progress").style.width = Math.round(100 * Math.min(1, 0.6 * codeShare + 0.4 * dataShare)) + "%";
    if (text) $("loading-text").textContent = text;
  }
  function fail(text) {
    $("loading").classList.add("hidden");
    $("message-text").textContent = text;
    $("message").classList.remove("hidden");
    console.error("[page] " + text);
  }

  // The data folder's copy in IndexedDB. The game writes /data in memory as it writes files
  // on the desktop (a temporary file renamed over the old one); after a frame that renamed or
  // removed a file there, the folder is copied to IndexedDB in one transaction, which the
  // browser applies whole or not at all: what is stored is the folder between two frames,
  // never half a save, and a tab closed during a copy keeps every copy finished before.
  // Copies never overlap: one asked for while another runs follows it.
  let persisting = false, again = false, asked = false;
  function persist() {
    asked = false;
    if (persisting) { again = true; return; }
    persisting = true;
    FS.syncfs(false, (err) => {
      persisting = false;
      if (err) console.error("[error] the save did not reach the browser's storage: " + err);
      if (again) { again = false; persist(); }
    });
  }
  function watchDataFolder() {
    const inData = (path) => typeof path === "string" && (path === "/data" || path.startsWith("/data/"));
    for (const name of ["rename", "unlink", "rmdir"]) {
      const original = FS[name];
      FS[name] = function (path) {
        const result = original.apply(this, arguments);
        if (inData(path) && !asked) { asked = true; setTimeout(persist, 0); }  // after the frame
        return result;
      };
    }
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      // The content package reports "Downloading data... (loaded/total)".
      const m = /\((\d+)\/(\d+)\)/.exec(text || "");
      if (m && +m[2] > 0) { dataShare = +m[1] / +m[2]; progress("Loading the city…"); }
    },
    preRun: [() => {
      // The data folder lives in IndexedDB; the game starts once it is read back.
      FS.mkdir("/data");
      FS.mount(FS.filesystems.IDBFS, {}, "/data");
      watchDataFolder();
      Module.addRunDependency("gw-data");
      FS.syncfs(true, (err) => {
        if (err) console.error("[error] the saved games could not be read from the browser's storage: " + err);
        Module.removeRunDependency("gw-data");
      });
    }],
    gwStatus: (what, text) => {
      if (what === "first-frame") {
        $("loading").classList.add("hidden");
        console.info("[page] first frame " + Math.round(performance.now() - started) + " ms after the page opened");
      } else if (what === "no-webgl2") {
        fail("This browser cannot show the game: it needs WebGL 2. Try a current Chrome, Firefox or Safari, " +
             "or switch on hardware acceleration.");
      } else if (what === "failed") {
        fail("The game could not start (status " + text + "). The browser's console tells why.");
      } else if (what === "ended") {
        console.info("[page] the game ended with status " + text);
      }
    },
  };
  window.addEventListener("error", (e) => fail("The game stopped: " + e.message));
  if (!document.createElement("canvas").getContext("webgl2")) {
    Module.gwStatus("no-webgl2", "");
    return;
  }
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  // The first touch or click: sound may start (browsers allow it only after a gesture); a
  // touch screen also goes full screen, held sideways where the browser allows it.
  function firstGesture(e) {
    if (Module.gwResumeAudio) Module.gwResumeAudio();
    if (e.pointerType === "touch" && document.fullscreenEnabled && !document.fullscreenElement) {
      document.documentElement.requestFullscreen({ navigationUI: "hide" })
        .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock("landscape") : null)
        .catch(() => {});
    }
  }
  window.addEventListener("pointerup", firstGesture, { once: true });
  window.addEventListener("keydown", () => Module.gwResumeAudio && Module.gwResumeAudio(), { once: true });
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // Text for the game (a company name): the game says when it wants some; the field takes
  // the focus then and again at each touch (a phone shows its keyboard only for a gesture),
  // and hands each typed piece to the game, staying empty itself.
  const typing = $("typing");
  let textWanted = false;
  Module.gwTextInput = (on) => {
    textWanted = on;
    if (on) typing.focus({ preventScroll: true }); else typing.blur();
  };
  window.addEventListener("pointerup", () => { if (textWanted) typing.focus({ preventScroll: true }); });
  typing.addEventListener("input", () => {
    const text = typing.value;
    typing.value = "";
    if (text && textWanted) Module.ccall("gw_web_type", null, ["string"], [text]);
  });
  typing.addEventListener("keydown", (e) => { if (e.key === "Enter") typing.blur(); });

  function script(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement("script");
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error("cannot load " + src));
      document.body.appendChild(s);
    });
  }
  // The code, with its progress (the server gives the unpacked size when it sends it packed).
  async function code() {
    const answer = await fetch("groundwork.wasm");
    if (!answer.ok) throw new Error("groundwork.wasm: HTTP " + answer.status);
    const total = +(answer.headers.get("X-Unpacked-Length") || answer.headers.get("Content-Length") || 0);
    const reader = answer.body.getReader();
    const parts = [];
    let loaded = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      loaded += value.length;
      if (total > 0) { codeShare = loaded / total; progress("Loading the game…"); }
    }
    const bytes = new Uint8Array(loaded);
    let at = 0;
    for (const p of parts) { bytes.set(p, at); at += p.length; }
    codeShare = 1;
    return bytes;
  }
  // A recorded input script to replay (?input=URL, docs/web.md), into the file system.
  async function inputScript() {
    const url = params.get("input");
    if (!url) return;
    const answer = await fetch(url);
    if (!answer.ok) throw new Error(url + ": HTTP " + answer.status);
    const text = await answer.text();
    Module.preRun.push(() => FS.writeFile("/input.txt", text));
    Module.arguments.push("--input", "/input.txt");
  }
  // The content package starts its own download at once, beside the code's.
  Promise.all([code(), inputScript(), script("groundwork-content.js")])
    .then(([wasm]) => {
      Module.wasmBinary = wasm;
      return script("groundwork.js");
    })
    .catch((e) => fail("The game could not be loaded: " + e.message));
})();
