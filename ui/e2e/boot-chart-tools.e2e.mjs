// The chart tools in the real program that look at colours. Colors ▸ Check
// colors… opens the colour check beside the canvas: the fixture's green and
// red bands touch and are hard to tell apart for green-weak eyes; "Show me"
// shows them through that lens, "Change" opens the colour to change in the
// colour panel with its verdict against the partner, and "It's fine" stores
// the pair as accepted in the chart, so it leaves the list. On a
// cross-stitch chart, which prints its symbols, the colour check gives a
// hard pair new symbols. Chart ▸ Tidy rows and colors plans a noisy chart
// (specks of the neighbouring band, as a converted photo has), shows the
// review with its figures, and Apply writes the plan as one undoable step.
// The drawing tools (close lines, shading, outline) are in
// boot-chart-tools-drawn.e2e.mjs. The panels are read from the
// accessibility tree, the chart from window screenshots (saved in
// build/screenshots).
import { test, before } from "node:test";
import assert from "node:assert/strict";
import {
  accessibleNodes,
  accessibleSession,
  clickNode as click,
  makeCharts,
  pixel,
  screenshot,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { bandAt, inCell, settledChartBox } from "./boot-chart-cells.mjs";
import { COLS, ROWS, menu, named, press } from "./boot-chart-tools-flow.mjs";

let charts;

before(() => {
  charts = makeCharts(
    `Tulips:${COLS}x${ROWS}:symbols`,
    `Specks:${COLS}x${ROWS}:noisy`,
    `Stitched:${COLS}x${ROWS}:crossStitch`,
  );
});

test("the colour check finds the green and red bands, shows them through the green-weak lens, and accepts the pair into the chart", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Tulips]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Tulips — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    await settledChartBox(id, "chart-tools-check-start", COLS, ROWS);

    await menu(session, id, "alt+o", "Check colors");
    const finding = await until(
      () => named(session, /^Band 4 and Band 3$|^Band 3 and Band 4$/).find((n) => n.box?.[2] > 0),
      15000,
    );
    assert.ok(finding, "the panel lists the green and red bands as a pair");
    assert.ok(
      await until(() => named(session, /Hard to tell apart for green-weak eyes, and in gray\./).length > 0, 5000),
      "the pair is hard for green-weak eyes and in gray",
    );
    assert.ok(named(session, /^2 pairs to look at$/).length > 0, "two pairs: green and red, blue and red (in gray)");
    screenshot(id, "chart-tools-check-finding");

    const showMe = await until(() => named(session, /^Show me$/).find((n) => n.box?.[2] > 0), 5000);
    click(id, showMe);
    const button = (name) =>
      accessibleNodes(session).find((n) => n.role === "push button" && n.name === name && n.box?.[2] > 0);
    assert.ok(
      await until(() => button("Show real colors"), 10000),
      "the lens banner is up, with its button back to the real colours",
    );
    assert.ok(await until(() => button("Done"), 5000), "the pill of the pair shown is up");
    screenshot(id, "chart-tools-check-shown");

    // The colour to change opens in the colour panel with its verdict against the partner.
    await press(session, id, /^Change Band \d$/);
    // The status line is one node: "Against Band 3: Still hard for …".
    assert.ok(
      await until(() => named(session, /Against Band \d:/).find((n) => n.box?.[2] > 0), 10000),
      "the colour panel judges the colour against its partner",
    );
    assert.ok(
      named(session, /Still hard for green-weak eyes, and in gray\./).length > 0,
      "the verdict names who still finds the pair hard",
    );
    assert.ok(
      named(session, /^Shades that set Band \d apart from Band \d$/).length > 0,
      "the shade suggestions are headed by the two colours",
    );
    screenshot(id, "chart-tools-check-change");

    await press(session, id, /^It's fine$/);
    assert.ok(
      await until(() => named(session, /^1 pair you said is fine$/).length > 0, 10000),
      "the accepted pair is listed as said to be fine",
    );
    assert.ok(
      await until(() => named(session, /^1 pair to look at$/).length > 0, 10000),
      "one pair is left to look at",
    );
    assert.ok(await until(() => button("Undo"), 5000), "the accepted pair can be undone from its toast");
    screenshot(id, "chart-tools-check-dismissed");
  } finally {
    await program?.stop();
    session.close();
  }
});

test("Tidy rows and colors plans a noisy chart in review and Apply writes the plan", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Specks]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Specks — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    const box = await settledChartBox(id, "chart-tools-tidy-start", COLS, ROWS);
    // A speck of the fixture: (0, 0) holds the next band's colour.
    assert.notEqual(
      pixel(screenshot(id, "chart-tools-tidy-start"), ...inCell(box, 0, 0)),
      bandAt(0, 0),
      "the chart starts with a speck in its corner",
    );

    await menu(session, id, "alt+c", "Tidy rows and colors");
    assert.ok(
      await until(() => named(session, /would change — [\d.]+% of the chart\.$/).length > 0, 20000),
      "the review says how much would change",
    );
    assert.ok(named(session, /^Before and after$/).length > 0, "the review shows the figures before and after");
    screenshot(id, "chart-tools-tidy-review");

    await press(session, id, /^Apply$/);
    assert.ok(
      await until(() => named(session, /^Tidied\./).length > 0, 10000),
      "the undo toast says the chart was tidied",
    );
    assert.equal(named(session, /would change —/).length, 0, "the review is closed");
    // The review zoomed to its place: the whole chart again before reading cells.
    await press(session, id, /^Fit$/);
    const fixed = await until(() => {
      const file = screenshot(id, "chart-tools-tidy-applied");
      return pixel(file, ...inCell(box, 0, 0)) === bandAt(0, 0);
    }, 10000);
    assert.ok(fixed, "the corner speck now has its band's colour");
  } finally {
    await program?.stop();
    session.close();
  }
});

test("the colour check gives a hard pair of a cross-stitch chart two new symbols in one undoable step", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Stitched]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Stitched — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    await menu(session, id, "alt+o", "Check colors");
    assert.ok(
      await until(() => named(session, /^Your chart prints with symbols/).length > 0, 15000),
      "the panel says the chart prints with symbols",
    );
    await press(session, id, /^New symbols$/);
    const toast = await until(() => named(session, /Band \d and Band \d have new symbols\./).length > 0, 10000);
    screenshot(id, "chart-tools-check-symbols");
    assert.ok(toast, "the toast says the pair has new symbols");
    assert.ok(
      named(session, /^Undo$/).some((n) => n.box?.[2] > 0),
      "the change can be undone from its toast",
    );
  } finally {
    await program?.stop();
    session.close();
  }
});
