// More tabs than the strip holds, in the real program: the strip scrolls,
// and scrolled to the active last tab or by its buttons it starts with a
// whole tab beside the back button; two charts of the same name in other
// folders are told apart by their folders.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { basename, dirname } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  clickNode,
  makeCharts,
  screenshot,
  until,
  windowTitled,
} from "./boot-support.mjs";

let charts;
let twin;

before(() => {
  charts = makeCharts(
    "astronaut 1:20x20",
    "Rose:20x20",
    "harbour lights:20x20",
    "autumn leaves:20x20",
    "winter wool:20x20",
    "spring:20x20",
    "summer garden:20x20",
  );
  twin = makeCharts("Rose:20x20").Rose;
});

/** The strip as the accessibility tree has it: its tabs on screen and the room between its scroll buttons. */
function stripOf(session) {
  const nodes = accessibleNodes(session);
  const button = (name) => nodes.find((n) => /button/.test(n.role) && n.name === name && n.box?.[2] > 0);
  const back = button("Show earlier tabs");
  const forward = button("Show later tabs");
  const tabs = nodes.filter((n) => n.role === "page tab" && n.box?.[2] > 0 && n.box[1] < 60);
  return { back, forward, tabs };
}

/** The tabs that show at least partly between the scroll buttons, each with whether it shows whole. */
function shownTabs({ back, forward, tabs }) {
  const from = back.box[0] + back.box[2];
  const to = forward.box[0];
  return tabs
    .filter(({ box: [left, , width] }) => left + width > from + 1 && left < to - 1)
    .map(({ name, box: [left, , width] }) => ({ name, whole: left >= from - 1 && left + width <= to + 1 }));
}

test("a strip of many tabs starts with a whole tab, and charts of one name show their folders", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([...Object.values(charts), twin]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Rose — Marrowlace$/);
    x("xdotool", ["windowsize", "--sync", id, "960", "700"]);
    x("xdotool", ["windowfocus", "--sync", id]);

    // Every chart has its tab and the strip has its buttons.
    const opened = await until(() => {
      const strip = stripOf(session);
      return strip.back && strip.forward && strip.tabs.length === 8 ? strip : null;
    }, 30000);
    assert.ok(opened, `the strip scrolls with eight tabs: ${JSON.stringify(stripOf(session))}`);

    const folders = [dirname(charts.Rose), dirname(twin)].map((folder) => `Rose — ${basename(folder)}`);
    const names = opened.tabs.map((tab) => tab.name);
    for (const name of folders)
      assert.ok(
        names.some((n) => n.startsWith(name)),
        `a tab is named ${name}: ${names}`,
      );

    // The last tab is active and shown whole, and so is the first tab beside the back button.
    const atEnd = await until(() => {
      const shown = shownTabs(stripOf(session));
      return shown.at(-1)?.name.startsWith(folders[1]) && shown.every((tab) => tab.whole) ? shown : null;
    });
    assert.ok(atEnd, `the strip shows whole tabs only: ${JSON.stringify(shownTabs(stripOf(session)))}`);
    screenshot(id, "boot-tab-overflow-end");

    clickNode(id, stripOf(session).back);
    const back = await until(() => {
      const shown = shownTabs(stripOf(session));
      return shown[0]?.name !== atEnd[0].name && shown[0]?.whole ? shown : null;
    });
    assert.ok(
      back,
      `after Show earlier tabs a whole tab starts the strip: ${JSON.stringify(shownTabs(stripOf(session)))}`,
    );
    screenshot(id, "boot-tab-overflow-back");
  } finally {
    await program?.stop();
    session.close();
  }
});
