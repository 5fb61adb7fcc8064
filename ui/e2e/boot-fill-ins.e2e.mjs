// Fill-in texts in the real program. In the advanced mode a designer letters
// a date marked "Buyer fills this in" as a Date, and "EMMA" in Sampler Block
// at 14 rows marked "Buyer fills this in", and saves. Opened again in the
// simple mode, the default panel shows Make it yours: MAXIMILIANA typed into
// "Baby's name" keeps ten letters and shrinks to 7 rows with its hint, "Show
// me where" marks the fields, "Put them on the chart" is one undo step; then
// a year changed in the date field is put on the chart and undone. Controls
// are found in the accessibility tree; screenshots go to build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import { keys, typeText, isButton, isWords, textLayers } from "./boot-text-flow.mjs";
import {
  accessibleNodes,
  makeCharts,
  screenshot,
  settled,
  until,
  withChartWindow,
  clickNode as click,
  shown,
} from "./boot-support.mjs";
import { middle, settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 80;
const ROWS = 40;
let charts;

before(() => {
  charts = makeCharts(`Names:${COLS}x${ROWS}`);
});

const isTab = (name) => (n) => /tab/.test(n.role) && n.name === name;
const isSwitch = (n) => /check|toggle|switch/.test(n.role) && n.name === "Buyer fills this in";

/** Saves and waits for the saved chart's text layers to pass `check`. */
async function savedWhen(file, what, check) {
  keys("ctrl+s");
  const layers = await until(() => {
    const now = textLayers(file);
    return check(now) ? now : null;
  }, 20000);
  assert.ok(layers, `${what}: ${JSON.stringify(textLayers(file).map((l) => [l.words, l.size]))}`);
  return layers;
}

test("a designer's fill-ins are filled in by the buyer with Make it yours, each in one undoable step", async () => {
  const file = charts.Names;
  await withChartWindow(file, "Names", async (session, id) => {
    const box = await settledChartBox(id, "fill-ins-opened", COLS, ROWS);
    click(id, await shown(session, "the Advanced mode", (n) => /radio/.test(n.role) && n.name === "Advanced"));

    // A date: the fill-in switched on in the More tab, its kind Date.
    const textTool = () => shown(session, "the Text tool", (n) => isButton(n) && n.name?.startsWith("Text"));
    click(id, await textTool());
    const [dx, dy] = middle(box, 2, 28);
    x("xdotool", ["mousemove", "--window", id, String(dx), String(dy), "click", "1"]);
    click(id, await shown(session, "the words field", isWords));
    typeText("DATE");
    click(id, await shown(session, "the More tab", isTab("More")));
    click(id, await shown(session, "the fill-in switch", isSwitch));
    click(id, await shown(session, "the Date kind", (n) => isButton(n) && n.name === "Date"));
    await shown(session, "the layouts", (n) => /combo|menu/.test(n.role) && n.name?.startsWith("Written as"));
    screenshot(id, "fill-ins-date-options");
    click(id, await shown(session, "the Words tab", isTab("Words")));
    click(id, await shown(session, "the words field", isWords));
    keys("ctrl+Return");
    await savedWhen(file, "the date is placed", (l) =>
      l.some((t) => t.words === "03.14.2026" && t.placeholder?.kind === "date"),
    );

    // EMMA at 14 rows, asking for a baby's name.
    click(id, await textTool());
    const [ex, ey] = middle(box, 2, 4);
    x("xdotool", ["mousemove", "--window", id, String(ex), String(ey), "click", "1"]);
    click(id, await shown(session, "the words field", isWords));
    typeText("EMMA");
    click(id, await shown(session, "the Bigger button", (n) => isButton(n) && n.name === "Bigger"));
    click(id, await shown(session, "the More tab", isTab("More")));
    // Still on as a date from the last text: off, then on again as words.
    const kind = (n) => /panel|group/.test(n.role) && n.name === "Kind";
    const on = () => accessibleNodes(session).some((n) => kind(n) && n.box?.[2] > 0);
    if (await until(on, 3000)) {
      click(id, await shown(session, "the fill-in switch", isSwitch));
      assert.ok(await until(() => !on()), "the fill-in is off");
    }
    click(id, await shown(session, "the fill-in switch", isSwitch));
    await shown(session, "the words kind", kind);
    await shown(session, "Try a long one", (n) => isButton(n) && n.name === "Try a long one");
    await settled(id);
    screenshot(id, "fill-ins-words-options");
    click(id, await shown(session, "the Words tab", isTab("Words")));
    click(id, await shown(session, "the words field", isWords));
    keys("ctrl+Return");
    const placed = await savedWhen(file, "EMMA is placed as a fill-in", (l) =>
      l.some((t) => t.words === "EMMA" && t.placeholder?.label === "Baby's name"),
    );
    const emma = placed.find((t) => t.words === "EMMA");
    assert.equal(emma.size, 14);
    assert.ok(emma.placeholder.frame.after > 0, `room is kept after EMMA: ${JSON.stringify(emma.placeholder)}`);
  });

  await withChartWindow(file, "Names", async (session, id) => {
    await settledChartBox(id, "fill-ins-reopened", COLS, ROWS);
    await shown(session, "Make it yours", (n) => n.role === "heading" && n.name === "Make it yours");
    const name = await shown(
      session,
      "the name field",
      (n) => /text|entry/.test(n.role) && n.name?.startsWith("Baby's name"),
    );
    click(id, name);
    typeText("MAXIMILIANA");
    // The hint "MAXIMILIAN is a little long, so it's 7 blocks tall instead of 14." is an alert (its words show in the screenshot).
    await shown(session, "the name field cut to ten letters", (n) => n.name === "Baby's name MAXIMILIAN");
    await shown(session, "the shrinking hint", (n) => n.role === "notification");
    await settled(id);
    screenshot(id, "fill-ins-typed");
    click(id, await shown(session, "Show me where", (n) => isButton(n) && n.name === "Show me where"));
    await settled(id);
    screenshot(id, "fill-ins-shown");
    click(id, await shown(session, "Put them on the chart", (n) => isButton(n) && n.name === "Put them on the chart"));
    await shown(session, "the folded panel's Change", (n) => isButton(n) && n.name === "Change");
    const filled = await savedWhen(file, "MAXIMILIAN is on the chart", (l) => l.some((t) => t.words === "MAXIMILIAN"));
    assert.equal(filled.find((t) => t.words === "MAXIMILIAN").size, 7);
    await settled(id);
    screenshot(id, "fill-ins-filled");
    click(id, await shown(session, "Undo", (n) => isButton(n) && n.name === "Undo"));
    await savedWhen(file, "one Undo gives EMMA back", (l) => l.some((t) => t.words === "EMMA" && t.size === 14));

    // The date: a year changed, put on the chart, undone.
    click(id, await shown(session, "Change", (n) => isButton(n) && n.name === "Change"));
    const year = await shown(session, "the year", (n) => /spin|entry|text/.test(n.role) && n.name?.startsWith("Year"));
    click(id, year);
    keys("ctrl+a");
    typeText("2027");
    await shown(session, "the month", (n) => /combo|menu/.test(n.role) && n.name?.startsWith("Month"));
    await settled(id);
    screenshot(id, "fill-ins-date");
    click(id, await shown(session, "Put them on the chart", (n) => isButton(n) && n.name === "Put them on the chart"));
    await savedWhen(file, "the date is filled in", (l) => l.some((t) => t.words === "03.14.2027"));
    click(id, await shown(session, "Undo", (n) => isButton(n) && n.name === "Undo"));
    await savedWhen(file, "Undo gives the date back", (l) => l.some((t) => t.words === "03.14.2026"));
  });
});
