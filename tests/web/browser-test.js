// The page in headless Chromium on a phone-sized touch screen: load it, tap to start, steer level 1
// by touch drags to the settlement, claim, arrive in the home, collect coins and buy there, reload, and
// check that the progress (level and balance) came back from IndexedDB. Takes screenshots and writes
// the figures (load times, frame costs, download sizes) to figures.json.
//   node browser-test.js --page DIR --out DIR     (NODE_PATH must reach playwright-core)
// The touches are the game bots' choices (the page's ?advise mode), performed as real touches; the
// page runs each frame once the touches meant for it have been made.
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

  // The bots' wanted touches, made by Chromium's touch input (touchstart/move/end on the canvas). The
  // page calls this with each frame's touches and runs that frame once they are made. A press and a
  // release in one call still land in different frames: the game's input gives each finger one change
  // per frame.
  let down = false, touches = 0, settleShot = false;
  const dispatch = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints});
  // The commands go out in order on one session; only their end is waited for.
  async function perform(wanted) {
    // The settlement as the player sees it before the claim: the game waits for this tap.
    if (!settleShot && wanted.some(t => t.kind === 0) && seen(/^window SUCCESS open/)) {
      settleShot = true;
      await page.screenshot({path: path.join(outDir, "settlement.png")});
      console.log(stamp() + " settlement screenshot");
    }
    const sent = [];
    for (const t of wanted) {
      log.write("> touch " + ["down", "move", "up", "cancel"][t.kind] + " " + Math.round(t.x) + "," + Math.round(t.y) + "\n");
      const point = [{x: t.x, y: t.y, id: t.finger}];
      if (t.kind === 0) {
        if (down) sent.push(dispatch("touchEnd", []));
        sent.push(dispatch("touchStart", point));
        down = true;
      } else if (t.kind === 1 && down) {
        sent.push(dispatch("touchMove", point));
      } else if (t.kind === 2 || t.kind === 3) {
        if (!down) continue;
        sent.push(dispatch("touchMove", point));
        sent.push(dispatch(t.kind === 2 ? "touchEnd" : "touchCancel", []));
        down = false;
      }
    }
    await Promise.all(sent);
    touches += wanted.length;
  }
  await page.exposeFunction("poptownPerform", perform);
  // Frame costs in the page (game and drawing calls per frame) and the browser's frame intervals.
  const startMeasuring = () => page.evaluate(() => {
    Module.poptownStepTimes = [];
    window.frameTimes = []; let last = performance.now();
    function tick(now) { frameTimes.push(now - last); last = now; if (frameTimes.length < 240) requestAnimationFrame(tick); }
    requestAnimationFrame(tick);
  });
  const stopMeasuring = async () => {
    const r = await page.evaluate(() => {
      const out = {steps: Module.poptownStepTimes, frames: window.frameTimes};
      Module.poptownStepTimes = null;
      return out;
    });
    const stats = list => {
      const sorted = list.slice(1).sort((x, y) => x - y);
      if (!sorted.length) return {};
      return {meanMs: Math.round(sorted.reduce((x, y) => x + y, 0) / sorted.length * 10) / 10,
              p95Ms: Math.round(sorted[Math.floor(sorted.length * 0.95)] * 10) / 10, count: sorted.length};
    };
    return {step: stats(r.steps), browserFrame: stats(r.frames)};
  };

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

  // 2. Play: tap to start, steer, settlement, claim, home. Game time runs in 1/60 s frames.
  let runnerShot = false, runnerAt = 0, measuring = false, died = false;
  const deadline = Date.now() + 300000;
  while (!seen(/^hand-over HOME/)) {
    if (Date.now() > deadline) fail("level 1 did not reach the home in 300 s; last lines: " + lines.slice(-8).join(" | "));
    if (!runnerAt && seen(/^hand-over BATTLE/)) runnerAt = Date.now();
    // While it steers: the bot's touches every frame.
    if (runnerAt && !measuring && Date.now() - runnerAt > 10000) {
      measuring = true;
      await startMeasuring();
    }
    if (runnerAt && !runnerShot && Date.now() - runnerAt > 15000) {
      runnerShot = true;
      figures.runner = await stopMeasuring();
      await page.screenshot({path: path.join(outDir, "runner.png")});
      console.log(stamp() + " runner screenshot");
    }
    if (!died && seen(/^window FAILED open/)) {
      died = true;
      console.log(stamp() + " the bot died in level 1 (it revives)");
    }
    await sleep(50);
  }
  if (!settleShot) fail("the settlement window never opened");
  console.log(stamp() + " in the home after " + touches + " touches; " + (seen(/^level 1 won/) || "level 1 won"));
  const arrived = lines.filter(l => /^progress \(hand-over\)/.test(l)).pop();
  const level = Number(/level (\d+)/.exec(arrived)[1]);
  if (level < 2) fail("level 1 won but the next level is " + level + " (" + arrived + ")");

  // The home bot collects coins and buys; the play stops once it has bought something and money is
  // left, or (a visit that spends all it has) once money is left at the end of its time here.
  const homeAt = Date.now();
  let homeShot = false, coins = 0, bought = false;
  const homeDeadline = homeAt + 240000;
  for (;;) {
    const money = lines.filter(l => /^progress \(coins\)/.test(l)).pop();
    coins = money ? Number(/coins (-?\d+)/.exec(money)[1]) : 0;
    const sofar = lines.filter(l => /^home visit \d+ so far/.test(l)).pop() || "";
    const n = re => Number((re.exec(sofar) || [0, 0])[1]);
    bought = n(/buildings unlocked (\d+)/) + n(/ability levels bought (\d+)/) > 0;
    if (!homeShot && Date.now() - homeAt > 6000) {
      homeShot = true;
      await startMeasuring();
      await sleep(4000);
      figures.home = await stopMeasuring();
      await page.screenshot({path: path.join(outDir, "home.png")});
      console.log(stamp() + " home screenshot; " + (sofar || "nothing collected yet"));
    }
    if (homeShot && coins > 0 && (bought || Date.now() > homeDeadline - 60000)) break;
    if (Date.now() > homeDeadline) fail("no balance in the home after 240 s; " + (sofar || "nothing collected") + "; " + money);
    if (lines.slice(lines.findIndex(l => /^hand-over HOME/.test(l))).some(l => /^hand-over BATTLE/.test(l)))
      fail("the home was left before the stop: " + sofar + "; " + money);
    await sleep(50);
  }
  await page.evaluate(() => Module._poptown_bots_off());
  if (down) await dispatch("touchEnd", []);
  down = false;
  // Coins still on their way to the balance land first.
  const lastCoins = () => lines.map(l => /^progress \(coins\)/.test(l)).lastIndexOf(true);
  for (let i = 0, was = -1; i < 20 && lastCoins() !== was; ++i) {
    was = lastCoins();
    await sleep(1000);
  }
  const kept = lines.filter(l => /^progress \(coins\)/.test(l)).pop();
  coins = Number(/coins (-?\d+)/.exec(kept)[1]);
  figures.homeVisit = lines.filter(l => /^home visit \d+ so far/.test(l)).pop();
  console.log(stamp() + " stopped the bots in the home: " + kept + "; " + figures.homeVisit);
  await page.screenshot({path: path.join(outDir, "home-end.png")});
  // Every save reached IndexedDB: a flush follows the last one.
  const lastSave = () => lines.map(l => /^saved /.test(l)).lastIndexOf(true);
  if (lastSave() < 0) fail("nothing was saved");
  for (let i = 0; !lines.slice(lastSave()).some(l => /^storage flushed/.test(l)); ++i) {
    if (i > 100) fail("no flush to IndexedDB after the last save (" + lines[lastSave()] + ")");
    await sleep(100);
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
  if (Number(b[1]) !== level || Number(b[2]) !== coins || coins <= 0)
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
  process.exit(0);
})().catch(e => fail(e.stack || String(e)));
