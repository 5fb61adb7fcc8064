// Reading and working a program's window through its accessibility tree:
// nodes found by role and name, clicked, typed into, and menus opened by
// their access keys.
import assert from "node:assert/strict";
import { accessibleNodes, clickNode, pause, until } from "../boot-support.mjs";
import { x } from "./program.mjs";

/** The helpers over the window of the program named `name` in `session`. */
export function accessibleForm(session, name) {
  const nodes = () => accessibleNodes(session, name);
  const texts = () =>
    nodes()
      .map((n) => `${n.name ?? ""} ${n.text ?? ""}`)
      .join("\n");

  /** The first node on screen of a role and name like the patterns; fails listing what the window shows. */
  async function node(role, pattern, ms) {
    const found = await until(
      () => nodes().find((n) => role.test(n.role) && pattern.test(n.name ?? "") && n.box?.[2] > 0),
      ms,
    );
    assert.ok(found, `a ${role} named like ${pattern} is shown; the window shows: ${texts()}`);
    return found;
  }

  async function press(id, role, pattern) {
    clickNode(id, await node(role, pattern));
  }

  /**
   * The node of a role and name like the patterns, turned into view inside
   * the region named like `region` (a scrolling part of the window) by the
   * mouse wheel over that region.
   */
  async function reveal(id, region, role, pattern) {
    const find = (r, p) => nodes().find((n) => r.test(n.role) && p.test(n.name ?? "") && n.box?.[2] > 0);
    for (let turn = 0; turn < 40; turn++) {
      const area = find(/.*/, region);
      assert.ok(area, `the region named like ${region} is shown`);
      const [left, top, width, height] = area.box;
      const node = find(role, pattern);
      if (node && node.box[1] >= top && node.box[1] + node.box[3] <= top + height) return node;
      const below = !node || node.box[1] + node.box[3] > top + height;
      x("xdotool", ["mousemove", "--window", id, String(left + width / 2), String(top + height / 2)]);
      x("xdotool", ["click", below ? "5" : "4"]);
      await pause(250);
    }
    assert.fail(`a ${role} named like ${pattern} is shown in ${region}; the window shows: ${texts()}`);
  }

  /** Clicks a field and types into it. */
  async function fill(id, label, text) {
    await press(id, /^(entry|password text|text)$/, label);
    x("xdotool", ["type", "--delay", "40", text]);
    await until(() => nodes().some((n) => label.test(n.name ?? "") && (n.role === "password text" || n.text === text)));
  }

  /**
   * Opens the menu of access key `key` until the item named like `item`
   * shows (a key pressed before the window has the focus is lost); answers the item.
   */
  async function menu(id, key, item) {
    const shownItem = () => nodes().find((n) => /menu item/.test(n.role) && item.test(n.name ?? "") && n.box?.[2] > 0);
    for (let tries = 0; tries < 5 && !shownItem(); tries++) {
      x("xdotool", ["windowfocus", "--sync", id]);
      x("xdotool", ["key", "--delay", "120", key]);
      await until(shownItem, 3000);
    }
    return node(/menu item/, item);
  }

  return { nodes, texts, node, press, reveal, fill, menu };
}
