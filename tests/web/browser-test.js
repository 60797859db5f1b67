// The page in headless Chromium on a phone-sized touch screen: load it, tap to start, steer level 1
// by touch drags to the settlement, claim, arrive in the home, reload, and check that the progress
// came back from IndexedDB. Takes screenshots and prints the figures (load times, frame times).
//   node browser-test.js --page DIR --out DIR     (NODE_PATH must reach playwright-core)
// The touches are the game bot's choices (the page's ?advise mode), performed as real touches.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
const pageDir = path.resolve(args.page || ".");
const outDir = path.resolve(args.out || "browser-out");
fs.mkdirSync(outDir, {recursive: true});

let chromium;
try {
  ({chromium} = require("playwright-core"));
} catch (e) {
  console.error("browser test: playwright-core not found (scripts/web test installs it): " + e.message);
  process.exit(1);
}
const executablePath = process.env.CHROMIUM || "/usr/lib/chromium/chromium";
if (!fs.existsSync(executablePath)) {
  console.error("browser test: no chromium at " + executablePath);
  process.exit(1);
}

const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream"};
function serve(dir) {
  const server = http.createServer((req, res) => {
    const url = decodeURIComponent(req.url.split("?")[0]);
    const file = path.join(dir, url === "/" ? "index.html" : url);
    // Only files inside the page folder.
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache"});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const sleep = ms => new Promise(r => setTimeout(r, ms));
const t0 = Date.now();
const stamp = () => ((Date.now() - t0) / 1000).toFixed(1) + " s";
function fail(why) {
  console.error("RESULT FAIL: " + why);
  process.exit(1);
}

(async () => {
  const server = await serve(pageDir);
  const base = "http://127.0.0.1:" + server.address().port + "/";
  const browser = await chromium.launch({
    executablePath,
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run", "--autoplay-policy=no-user-gesture-required"],
  });
  const context = await browser.newContext({hasTouch: true, isMobile: true, viewport: {width: 390, height: 844}, deviceScaleFactor: 1});
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  // Every console line, and waiting for one.
  let lines = [];
  const waiters = [];
  const log = fs.createWriteStream(path.join(outDir, "console.log"));
  page.on("console", m => {
    const text = m.text();
    lines.push(text);
    log.write(text + "\n");
    for (const w of waiters.slice()) if (w.re.test(text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(text); }
  });
  page.on("pageerror", e => { log.write("pageerror: " + e.message + "\n"); console.error("page error: " + e.message); });
  const seen = re => lines.find(l => re.test(l));
  const waitFor = (re, ms, what) => {
    const already = seen(re);
    if (already) return Promise.resolve(already);
    return new Promise((resolve, reject) => {
      const w = {re, resolve};
      waiters.push(w);
      setTimeout(() => { if (waiters.includes(w)) reject(new Error("no " + (what || re) + " within " + ms / 1000 + " s")); }, ms);
    });
  };

  // The bot's wanted touches, made by Chromium's touch input (touchstart/move/end on the canvas). A press
  // and a release that arrive together still land in different frames: the game's input gives each
  // finger one change per frame.
  let down = false;
  async function perform() {
    const wanted = await page.evaluate(() => (window.Module && Module.poptownAdvice ? Module.poptownAdvice.splice(0) : []));
    for (const t of wanted) {
      log.write("> touch " + ["down", "move", "up", "cancel"][t.kind] + " " + Math.round(t.x) + "," + Math.round(t.y) + "\n");
      const point = [{x: t.x, y: t.y, id: t.finger}];
      if (t.kind === 0) {
        if (down) await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
        await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point});
        down = true;
      } else if (t.kind === 1 && down) {
        await cdp.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: point});
      } else if (t.kind === 2 || t.kind === 3) {
        if (!down) continue;
        await cdp.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: point});
        await cdp.send("Input.dispatchTouchEvent", {type: t.kind === 2 ? "touchEnd" : "touchCancel", touchPoints: []});
        down = false;
      }
    }
    return wanted.length;
  }

  const figures = {};
  // 1. A fresh profile: nothing in IndexedDB.
  let start = Date.now();
  await page.goto(base + "?advise");
  await waitFor(/^first frame drawn/, 120000, "first frame");
  figures.coldFirstFrameMs = Date.now() - start;
  figures.coldFirstFramePageMs = Number((await waitFor(/^page: first frame/, 5000)).replace(/\D+/g, ""));
  console.log(stamp() + " first frame (cold): " + figures.coldFirstFrameMs + " ms");
  const boot = await waitFor(/^progress \(boot\)/, 10000);
  console.log(stamp() + " " + boot);
  await page.screenshot({path: path.join(outDir, "start.png")});

  // 2. Play: tap to start, steer, settlement, claim, home.
  let touches = 0, runnerShot = false, settleShot = false, frameStats = null, runnerAt = 0, measuring = false;
  const deadline = Date.now() + 240000;
  while (!seen(/^hand-over HOME/)) {
    if (Date.now() > deadline) fail("level 1 did not reach the home in 240 s; last lines: " + lines.slice(-8).join(" | "));
    touches += await perform();
    if (!runnerAt && seen(/^hand-over BATTLE/)) runnerAt = Date.now();
    if (runnerAt && !measuring && Date.now() - runnerAt > 3000) {
      // Frame times while the character runs, collected by the page without holding up the touches.
      measuring = true;
      await page.evaluate(() => {
        window.frameTimes = []; let last = performance.now();
        function tick(now) { frameTimes.push(now - last); last = now; if (frameTimes.length < 180) requestAnimationFrame(tick); }
        requestAnimationFrame(tick);
      });
    }
    if (runnerAt && !runnerShot && Date.now() - runnerAt > 8000) {
      runnerShot = true;
      await page.screenshot({path: path.join(outDir, "runner.png")});
      console.log(stamp() + " runner screenshot");
      frameStats = await page.evaluate(() => window.frameTimes);
    }
    if (!settleShot && seen(/^window SUCCESS open/)) {
      settleShot = true;
      await sleep(1500); // the score has counted up
      await page.screenshot({path: path.join(outDir, "settlement.png")});
      console.log(stamp() + " settlement screenshot");
    }
    await sleep(16);
  }
  if (!settleShot) fail("the settlement window never opened");
  await page.screenshot({path: path.join(outDir, "home.png")});
  console.log(stamp() + " in the home after " + touches + " touches");
  const home = await waitFor(/^progress \(scene\)/, 10000);
  const m = /level (\d+), coins (-?\d+)/.exec(lines.filter(l => /^progress \(scene\)/.test(l)).pop());
  const level = Number(m[1]), coins = Number(m[2]);
  if (level < 2) fail("level 1 won but the next level is " + level + " (" + home + ")");
  // Saved and flushed to IndexedDB after the claim.
  // Every save reached IndexedDB: a flush follows the last one.
  const lastSave = () => lines.map(l => /^saved /.test(l)).lastIndexOf(true);
  if (lastSave() < 0) fail("nothing was saved");
  for (let i = 0; !lines.slice(lastSave()).some(l => /^storage flushed/.test(l)); ++i) {
    if (i > 100) fail("no flush to IndexedDB after the last save (" + lines[lastSave()] + ")");
    await sleep(100);
  }
  if (frameStats) {
    const sorted = frameStats.slice(1).sort((a, b) => a - b);
    figures.runnerFrameMeanMs = Math.round(sorted.reduce((a, b) => a + b, 0) / sorted.length * 10) / 10;
    figures.runnerFrameP95Ms = Math.round(sorted[Math.floor(sorted.length * 0.95)] * 10) / 10;
  }

  // 3. Reload: the progress comes back from IndexedDB.
  lines = [];
  start = Date.now();
  await page.reload();
  await waitFor(/^first frame drawn/, 60000, "first frame after the reload");
  figures.reloadFirstFrameMs = Date.now() - start;
  figures.reloadFirstFramePageMs = Number((await waitFor(/^page: first frame/, 5000)).replace(/\D+/g, ""));
  const back = await waitFor(/^progress \(boot\)/, 10000);
  const b = /level (\d+), coins (-?\d+)/.exec(back);
  if (Number(b[1]) !== level || Number(b[2]) !== coins)
    fail("after the reload: " + back + "; before it: level " + level + ", coins " + coins);
  if (!seen(/^storage loaded/)) fail("IndexedDB was not read before the boot");
  console.log(stamp() + " after the reload: " + back);

  // 4. Sizes of what a first visit downloads, raw and gzipped.
  const zlib = require("zlib");
  figures.bytes = {};
  for (const f of ["index.html", "poptown.js", "poptown.wasm", "poptown.data"]) {
    const data = fs.readFileSync(path.join(pageDir, f));
    figures.bytes[f] = {raw: data.length, gzip: zlib.gzipSync(data, {level: 9}).length};
  }
  figures.gzipTotal = Object.values(figures.bytes).reduce((a, v) => a + v.gzip, 0);
  fs.writeFileSync(path.join(outDir, "figures.json"), JSON.stringify(figures, null, 1) + "\n");
  console.log(JSON.stringify(figures));
  await browser.close();
  server.close();
  console.log("RESULT PASS: level " + level + ", coins " + coins + " restored; " + stamp());
})().catch(e => fail(e.stack || String(e)));
