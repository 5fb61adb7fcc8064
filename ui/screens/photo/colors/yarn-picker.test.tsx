// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createYarnCatalog, type YarnLibrary } from "../../../document/yarn-library";
import { FIXTURE_TABLE } from "../../../document/yarn-library/testing/fixture-table";
import { madeYarnTable } from "../../../document/yarn-library/testing/made-table";
import { START_TEXT_EN } from "../../start";
import { testCore } from "../../../shell/tabs/testing/core";
import { PHOTO_SCREEN_TEXT_EN } from "../text.en";
import { MAX_SHADE_ROWS, moveActive, pickerGroups } from "./yarn-picker";
import { YarnLinePicker } from "./YarnLinePicker";

afterEach(cleanup);

const FIXTURE = createYarnCatalog(FIXTURE_TABLE).defaultLibrary;
const MADE = createYarnCatalog(madeYarnTable(40, 150)).defaultLibrary;
const names = (library: YarnLibrary, weight: number, query: string) =>
  pickerGroups(library, weight, query).map((g) => [
    g.key,
    g.rows.map((r) => (r.kind === "line" ? r.line.fullName : `${r.shade.name} (${r.line.id})`)),
  ]);

describe("the picker's list", () => {
  it("groups the lines of the project's weight by name, then the others heaviest first", () => {
    expect(names(FIXTURE, 4, "")).toEqual([
      ["project", ["DROPS Alaska", "Hobby Lobby I Love This Yarn Print"]],
      ["other", ["Yarn Bee Eternal Bliss", "Bernat Blanket", "Baby Bee Sweet Delight"]],
    ]);
    // No line of the project's weight: one group.
    expect(names(FIXTURE, 0, "").map(([key]) => key)).toEqual(["other"]);
  });

  it.each([
    ["a code typed with #", "#13", ["Soft Licorice (baby-bee-sweet-delight)"]],
    ["a four-digit code with a leading 0", "0311", ["Shade 0-211 (made-00)"]],
    [
      "a name in any case, current shades before retired ones",
      "TEST RETIRED",
      ["Test Retired (bernat-blanket)", "Test Retired Print (bernat-blanket)"],
    ],
  ])("finds %s", (_, query, shades) => {
    const library = query === "0311" ? createYarnCatalog(madeYarnTable(1, 250)).defaultLibrary : FIXTURE;
    const groups = pickerGroups(library, 4, query);
    expect(
      groups
        .find((g) => g.key === "shades")
        ?.rows.map((r) => (r.kind === "shade" ? `${r.shade.name} (${r.line.id})` : "")),
    ).toEqual(shades);
  });

  it("shows at most 40 shades of 6,000, no longer made ones last, and the lines whose name holds the query", () => {
    const groups = pickerGroups(MADE, 4, "shade 1");
    const shades = groups.find((g) => g.key === "shades")!.rows;
    expect(shades).toHaveLength(MAX_SHADE_ROWS);
    expect(shades.every((r) => r.kind === "shade" && !r.shade.discontinued)).toBe(true);
    // A query that matches only a few current shades still lists the retired ones after them.
    const few = pickerGroups(MADE, 4, "shade 3-9").find((g) => g.key === "shades")!.rows;
    const retired = few.map((r) => r.kind === "shade" && r.shade.discontinued);
    expect(retired.indexOf(true)).toBeGreaterThan(0);
    expect(retired.slice(retired.indexOf(true)).every(Boolean)).toBe(true);
    expect(names(MADE, 4, "line 07")).toEqual([["lines", ["Made Line 07"]]]);
  });

  it("moves the active row round: Down from none to the first, Up from none to the last", () => {
    const rows = pickerGroups(FIXTURE, 4, "").flatMap((g) => g.rows);
    const first = rows[0].id;
    const last = rows[rows.length - 1].id;
    expect(moveActive(rows, null, 1)).toBe(first);
    expect(moveActive(rows, null, -1)).toBe(last);
    expect(moveActive(rows, last, 1)).toBe(first);
    expect(moveActive(rows, first, -1)).toBe(last);
    expect(moveActive([], null, 1)).toBeNull();
  });
});

const texts = [PHOTO_SCREEN_TEXT_EN, START_TEXT_EN, { "action.close": "Close" }];

describe("YarnLinePicker", () => {
  function picker(selected: string[] = [], library = FIXTURE) {
    const onToggle = vi.fn();
    const onClose = vi.fn();
    const outer = vi.fn();
    const { wrap, core } = testCore({ texts });
    render(
      wrap(
        <div onKeyDown={outer}>
          <YarnLinePicker
            t={core.t}
            library={library}
            projectWeight={4}
            selected={selected}
            onToggle={onToggle}
            onClose={onClose}
          />
        </div>,
      ),
    );
    return { onToggle, onClose, outer, search: screen.getByRole("combobox", { name: /Search yarn/ }) };
  }

  it("chooses lines by keys: the search field is focused, Down and Space choose, Enter closes", () => {
    const { onToggle, onClose, search } = picker(["drops-alaska"]);
    expect(document.activeElement).toBe(search);
    expect(screen.getByRole("option", { name: /DROPS Alaska/ }).getAttribute("aria-selected")).toBe("true");
    fireEvent.keyDown(search, { key: "ArrowDown" });
    fireEvent.keyDown(search, { key: "ArrowDown" });
    fireEvent.keyDown(search, { key: " " });
    expect(onToggle).toHaveBeenCalledWith("hobby-lobby-i-love-this-yarn-print");
    // Up past the first row wraps round to the last.
    fireEvent.keyDown(search, { key: "ArrowUp" });
    fireEvent.keyDown(search, { key: "ArrowUp" });
    expect(search.getAttribute("aria-activedescendant")).toContain("baby-bee-sweet-delight");
    fireEvent.keyDown(search, { key: "Enter" });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("stops Escape at the picker", () => {
    const { onClose, outer, search } = picker();
    fireEvent.keyDown(search, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(outer).not.toHaveBeenCalled();
  });

  it("does nothing for a shade whose line is chosen, and chooses the line of another's shade", () => {
    const { onToggle, search } = picker(["baby-bee-sweet-delight"]);
    fireEvent.change(search, { target: { value: "test" } });
    const shades = within(screen.getByRole("group", { name: "Shades" }));
    fireEvent.click(shades.getByRole("option", { name: /Test Cream/ }));
    expect(onToggle).not.toHaveBeenCalled();
    fireEvent.click(shades.getByRole("option", { name: /Test Teal/ }));
    expect(onToggle).toHaveBeenCalledWith("bernat-blanket");
    // An item code reads as one; a shade without colour says so; a retired one is marked.
    expect(shades.getByRole("option", { name: /Test Item/ }).textContent).toContain("Item # 16110100001");
    expect(shades.getByTitle("No on-screen color yet")).toBeTruthy();
    expect(shades.getByRole("option", { name: /Test Retired in/ }).textContent).toContain("no longer made");
  });

  it("says when nothing matches and clears the search back to the field", () => {
    const { search } = picker();
    fireEvent.change(search, { target: { value: "zzz" } });
    expect(screen.getByText("Nothing matches “zzz”. Try a shade name, or its shade or item number.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Clear search" }));
    expect((search as HTMLInputElement).value).toBe("");
    expect(document.activeElement).toBe(search);
    expect(screen.getByRole("group", { name: "Medium (4) · your project's weight" })).toBeTruthy();
  });
});
