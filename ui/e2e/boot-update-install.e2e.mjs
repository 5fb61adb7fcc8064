// Installing an update for real, as root: the dialog's Install and restart
// downloads the Debian package that tools/package-deb.sh made (its
// progress shown), verifies it and installs it with dpkg itself (the
// tests-only installer step in place of PackageKit or pkexec); the program
// ends with 0 and the installed program starts with both charts open. A
// marrowlace: link opened with xdg-open, and a chart opened with gio open
// through the chart type, then reach that running program through its
// desktop entry. The package
// is purged and the installed program ended at the end, also on failure.
// Without root, or with a marrowlace package already installed, the test is
// skipped and the machine left alone.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync, readlinkSync } from "node:fs";
import { join } from "node:path";
import {
  accessibleNodes,
  localData,
  logLines,
  makeCharts,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { ROOT, x } from "./support/program.mjs";
import { PROGRAM, updateSession } from "./support/update-session.mjs";

const INSTALLED = "/usr/lib/marrowlace/marrowlace";

let u;
before(async () => (u = await updateSession()));
after(() => u?.close());

/** The processes of the installed program that this session's programs started. */
function installedPrograms() {
  return readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name))
    .filter((pid) => {
      try {
        return (
          readlinkSync(`/proc/${pid}/exe`) === INSTALLED &&
          readFileSync(`/proc/${pid}/environ`, "utf8").split("\0").includes(`HOME=${u.session.home}`)
        );
      } catch {
        return false; // ended meanwhile, or another user's
      }
    })
    .map(Number);
}

test("as root, Install and restart installs the package and the installed program comes back with its charts, and takes links and charts from the desktop", async (t) => {
  if (process.getuid?.() !== 0) return t.skip("installing a package needs root");
  if (spawnSync("dpkg-query", ["-W", "marrowlace"]).status === 0)
    return t.skip("a marrowlace package is installed already");
  const [deb] = readdirSync(join(ROOT, "build", "package")).filter((n) => n.endsWith(".deb"));
  assert.ok(deb, "tools/package-deb.sh made the package");
  t.after(() => {
    for (const pid of installedPrograms()) process.kill(pid, "SIGTERM");
    spawnSync("dpkg", ["--purge", "marrowlace"], { stdio: "ignore" });
  });
  await u.offer(u.keys.release, readFileSync(join(ROOT, "build", "package", deb)));
  u.useInstaller(["/usr/bin/dpkg", "-i"]);
  const charts = makeCharts("Autumn:40x30", "Harbour:50x40");
  const program = u.session.launch([charts.Autumn, charts.Harbour], { program: PROGRAM });
  t.after(() => program.stop());
  const { id } = await windowTitled(/— Marrowlace$/);
  // The tree is read only once the editor has swapped in.
  await program.waitFor(/\[shell\] chart painted/);
  await settled(id);

  await u.nodeNamed("push button", /^Install now$/);
  assert.match(u.texts(), /You're on 1\.0\.2\. Marrowlace 1\.1\.0 is ready\./);
  screenshot(id, "update-banner");

  await u.press(id, "push button", /^What changed$/);
  await u.nodeNamed("push button", /^Install and restart$/);
  assert.match(u.texts(), /Update to version 1\.1\.0/);
  assert.match(u.texts(), /Faster fills and a calmer palette panel\./);
  screenshot(id, "update-dialog");

  await u.press(id, "push button", /^Install and restart$/);
  const progress = await until(() => /Downloading… \d+%/.exec(u.texts()), 30000);
  assert.ok(progress, "the dialog shows how far the download is");
  screenshot(id, "update-downloading");
  assert.deepEqual(await program.exited, { code: 0, signal: null });
  assert.equal(
    spawnSync("dpkg-query", ["-W", "-f=${Status}", "marrowlace"], { encoding: "utf8" }).stdout,
    "install ok installed",
  );
  assert.equal(existsSync(join(localData(u.session), "update-install-failure.json")), false);

  // The installed program, started with the same charts.
  assert.ok(await until(() => installedPrograms().length === 1, 30000), "the installed program started");
  const again = await windowTitled(/— Marrowlace$/);
  await until(
    () => accessibleNodes(u.session, "marrowlace").some((n) => n.role === "page tab" && /Harbour/.test(n.name ?? "")),
    40000,
  );
  await settled(again.id);
  const tabs = () =>
    accessibleNodes(u.session, "marrowlace")
      .filter((n) => n.role === "page tab")
      .map((n) => n.name);
  assert.deepEqual(tabs().filter((n) => /Autumn|Harbour/.test(n)).length, 2, `each chart once: ${tabs()}`);
  assert.doesNotMatch(u.texts("marrowlace"), /The update could not finish/);
  screenshot(again.id, "update-installed-program");

  // The desktop's way in for links: xdg-open.
  const links = logLines(u.session).filter((l) => l.includes("open.link")).length;
  x("xdg-open", ["marrowlace:e2e-desktop-link"], { env: u.session.env });
  assert.ok(
    await until(() => logLines(u.session).filter((l) => l.includes("open.link")).length > links, 30000),
    "the link reached the program",
  );
  screenshot(again.id, "desktop-link-opened");
  // The program xdg-open started hands the link over and ends.
  assert.ok(await until(() => installedPrograms().length === 1, 30000), "the link's program ended");
  assert.equal(installedPrograms().length, 1, "one program took them all");

  // A chart opened from the desktop: gio finds the program by the chart type.
  // The tree is read only once the chart has painted: WebKitGTK's web process
  // can crash when its accessibility tree is read while a chart opens.
  const { Lantern } = makeCharts("Lantern:20x20");
  // The installed program writes to the output it took over from the first.
  const from = program.lines.length;
  x("gio", ["open", Lantern], { env: u.session.env });
  const painted = () => program.lines.slice(from).some((line) => line.includes("[shell] chart painted"));
  assert.ok(await until(painted, 30000), "the chart reached the running program");
  await settled(again.id);
  assert.ok(
    tabs().some((n) => /Lantern/.test(n)),
    `the chart opened in the running program: ${tabs()}`,
  );
  assert.equal(installedPrograms().length, 1, "the chart's program handed it over and ended");
  screenshot(again.id, "desktop-chart-opened");
});
