// Several pictures in one chart in the real program: Use photo → a red
// 1,000 × 500 PNG → Add a picture → a blue 500 × 500 PNG through the system's
// dialog; On top of each other fades the blue to 50 %; ten more pictures
// pasted from the clipboard make twelve, and a thirteenth is refused with a
// toast; back to two, Side by side at 90 columns gives a chart whose first
// 60 columns are red and last 30 blue. Screenshots in
// build/screenshots/photo-pictures-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import { accessibleNodes, accessibleSession, logLines, painted, pause, screenshot, until } from "./boot-support.mjs";
import {
  answerOpenDialog,
  customColumns,
  keys,
  makeAndSave,
  nodeNamed,
  press,
  startOnHome,
  openPhoto,
} from "./boot-photo-flow.mjs";

const logged = (session, text) => until(() => logLines(session).some((l) => l.includes(text)), 30000);

/** The run-length cells of one saved row ("3x0 18x2 …") as one palette index per column. */
const rowIndexes = (row) =>
  row.split(" ").flatMap((run) => {
    const [count, index] = run.split("x").map(Number);
    return Array(count).fill(index);
  });

test("two pictures side by side become one chart; stacking fades the second; a thirteenth is refused", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-photo-pictures-")));
  const red = join(folder, "Red.png");
  const blue = join(folder, "Blue.png");
  x("convert", ["-size", "1000x500", "xc:rgb(210,30,40)", red]);
  x("convert", ["-size", "500x500", "xc:rgb(30,60,200)", blue]);
  const session = await accessibleSession();
  let program;
  let id;
  let clipboard;
  try {
    ({ program, id } = await startOnHome(session, [1200, 900]));
    id = await openPhoto(session, id, red);
    await logged(session, "photo.opened");
    await press(session, id, "push button", (n) => n === "Add a picture");
    await answerOpenDialog(blue);
    await logged(session, "photo.pictureAdded pictures=2");
    await nodeNamed(session, "panel", (n) => n.startsWith("Blue, picture 2 of 2."));
    await painted(id);
    screenshot(id, "photo-pictures-row");

    await press(session, id, "radio button", (n) => n === "On top of each other");
    const fade = await nodeNamed(session, "slider", (n) => n === "Fade");
    assert.equal(fade.value, 50, "the blue picture on top is faded to 50 %");
    await painted(id);
    screenshot(id, "photo-pictures-stack");

    // Ten more pictures pasted make twelve; the thirteenth is told it cannot join.
    clipboard = spawn("xclip", ["-quiet", "-selection", "clipboard", "-t", "image/png", "-i", blue], {
      stdio: "ignore",
    });
    await pause(300);
    for (let n = 3; n <= 12; n++) {
      x("xdotool", ["windowfocus", "--sync", id]);
      keys("ctrl+v");
      await nodeNamed(session, "toggle button", (name) => name.endsWith(`picture ${n} of ${n}`));
    }
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+v");
    assert.ok(
      await until(() =>
        accessibleNodes(session).some((n) =>
          `${n.name ?? ""} ${n.text ?? ""}`.includes(
            "You can work with 12 pictures at once. Remove one before you add another.",
          ),
        ),
      ),
      "the thirteenth picture is refused with a toast",
    );
    await painted(id);
    screenshot(id, "photo-pictures-twelve");
    assert.ok(await logged(session, 'photo.addRefused kind="tooManyPictures"'), "the refusal is logged with its kind");

    // Back to the red and the first blue, side by side: the strip's remove buttons take the pasted ones away.
    for (let n = 12; n > 2; n--) {
      await press(session, id, "push button", (name) => name === "Remove Pasted picture");
      await nodeNamed(session, "toggle button", (name) => name.endsWith(`picture ${n - 1} of ${n - 1}`));
    }
    await press(session, id, "radio button", (n) => n === "Side by side");
    const rows = await customColumns(session, id, 90);
    const { chart } = await makeAndSave(session, id, {
      title: "Red",
      cols: 90,
      rows,
      path: join(folder, "Red.marrowlace"),
      shot: "photo-pictures-chart",
    });
    const colour = (key) => chart.palette.find((entry) => entry.key === key)?.rgb ?? {};
    for (const [r, row] of chart.cells.rows.entries()) {
      const cells = rowIndexes(row);
      assert.equal(cells.length, 90, `row ${r} has 90 cells`);
      const left = new Set(cells.slice(0, 60));
      const right = new Set(cells.slice(60));
      assert.equal(left.size, 1, `row ${r}: columns 1–60 are one colour: ${row}`);
      assert.equal(right.size, 1, `row ${r}: columns 61–90 are one colour: ${row}`);
      const [l] = left;
      const [g] = right;
      assert.ok(colour(l).r > 150 && colour(l).b < 100, `row ${r}: columns 1–60 red: ${JSON.stringify(colour(l))}`);
      assert.ok(colour(g).b > 150 && colour(g).r < 100, `row ${r}: columns 61–90 blue: ${JSON.stringify(colour(g))}`);
    }
  } catch (error) {
    if (id) screenshot(id, "photo-pictures-failed");
    console.log(
      logLines(session)
        .filter((l) => l.includes("photo") || l.includes("chart"))
        .join("\n"),
    );
    console.log(
      accessibleNodes(session)
        .map((n) => `${n.role}: ${n.name ?? ""}`)
        .slice(0, 200)
        .join("\n"),
    );
    throw error;
  } finally {
    clipboard?.kill();
    await program?.stop();
    session.close();
  }
});
