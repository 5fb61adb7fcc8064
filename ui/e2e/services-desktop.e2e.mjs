// The desktop services in the real program: the tests-only program's
// services page (tests/e2e-pages/services.ts, built with the interface's
// services code) writes and reads through `services.storage` and
// `services.files` over the real command channel, then the files on disk
// are checked here.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync, existsSync } from "node:fs";
import { join } from "node:path";
import { pageChecks } from "./support/page-checks.mjs";
import { ROOT, startSession, x } from "./support/program.mjs";

const PROGRAM = join(ROOT, "build", "marrowlace_e2e");
const IDENTIFIER = "com.orlendale.marrowlace";

let session;
let program;
/** The value of a check that must have answered. */
let value;

before(async () => {
  session = await startSession();
  program = session.launch(["marrowlace:e2e-services"], { program: PROGRAM });
  ({ value } = await pageChecks(program, "services"));
});

after(async () => {
  await program?.stop();
  session?.close();
});

const configFolder = () => join(session.home, ".config", IDENTIFIER);
const dataFolder = () => join(session.home, ".local/share", IDENTIFIER);

/** Every file below `folder`, relative to it. */
function filesBelow(folder) {
  return readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile())
    .map((e) => join(e.parentPath ?? e.path, e.name).slice(folder.length + 1))
    .sort();
}

test("the services are built over the real channel", () => {
  assert.deepEqual(value("platform"), { os: "linux", runtime: "desktop" });
  assert.equal(value("appVersion"), "1.0.2");
  assert.equal(value("homeDir"), session.home);
});

test("storage writes land in the scope folders whole and read back", () => {
  const settings = '{"theme":"dusk","zoom":1.25,"name":"Rosé 🌹"}';
  assert.equal(value("configText"), settings);
  assert.equal(readFileSync(join(configFolder(), "settings.json"), "utf8"), settings);
  assert.deepEqual(value("nestedText"), { text: "[1,2,3]", listed: ["recents.json"] });
  assert.deepEqual(value("bytes"), [0, 1, 2, 253, 254, 255]);
  assert.equal(value("missing"), null);
  assert.deepEqual(value("createExclusive"), [true, false, "first"]);
  assert.equal(typeof value("modifiedAt"), "number");
  assert.equal(value("removed"), null);
  assert.equal(value("recovery"), "snapshot");
  assert.equal(readFileSync(join(dataFolder(), "recovery/tab-1.json"), "utf8"), "snapshot");
  // No temporary sibling of the atomic writer is left anywhere.
  for (const folder of [configFolder(), dataFolder()]) {
    assert.deepEqual(
      filesBelow(folder).filter((f) => f.includes(".vq-tmp-")),
      [],
    );
  }
});

test("an unreadable store file is kept aside, not replaced", () => {
  const { aside, original, kept } = value("keepAside");
  assert.match(aside, /^stores\/broken\.json\.unreadable-\d+$/);
  assert.equal(original, null);
  assert.equal(kept, "{not json");
  assert.equal(readFileSync(join(dataFolder(), aside), "utf8"), "{not json");
});

test("names that could leave the scope and the native records are refused", () => {
  assert.deepEqual(value("badNames"), Array(4).fill("StorageError:badName"));
  assert.equal(value("deniedRecord"), "FileServiceError:noPermission");
  assert.equal(existsSync(join(session.home, ".local/share/escape.json")), false);
});

test("chart files are written atomically, read back and listed in the charts folder", () => {
  const chart = value("chart");
  assert.equal(chart.folder, join(session.home, "Documents/Marrowlace"));
  assert.equal(chart.read, "chart v1");
  assert.equal(chart.writeNew, false);
  assert.ok(chart.listed.includes(join(chart.folder, "Owl.marrowlace")), JSON.stringify(chart.listed));
  assert.equal(chart.size, 8);
  assert.equal(readFileSync(join(chart.folder, "Owl.marrowlace"), "utf8"), "chart v1");
  assert.equal(value("outsideRead"), "FileServiceError:noPermission");
  assert.equal(value("missingRead"), "FileServiceError:notFound");
});

test("the window takes the page's title and background colour", () => {
  assert.equal(value("windowTitle"), null);
  assert.ok(x("xdotool", ["search", "--name", "^Marrowlace services check$"]));
  assert.deepEqual(value("background"), ["answered", "rejection:invalid"]);
});

test("the opener refuses addresses outside its scope and items that are not there", () => {
  assert.equal(value("refusedUrl"), "Not allowed to open url mailto:someone@example.com");
  assert.equal(value("revealMissing"), "cannot reveal /no/such/item: no such item");
});
