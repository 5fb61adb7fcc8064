// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import type { EditorShareHost, EditorShareSnapshot, TesterNoteView } from "../../app/sharing";
import { DISABLED_EDITOR_SHARE } from "../../app/sharing";
import { ChartDocument, createPattern } from "../../document";
import { createCommandRegistry, type CommandDefinition } from "../../shell/commands";
import { stubMeasuring } from "../testing/jsdom";
import { mountEditor } from "../testing/inspector-mount";
import { options, selectedIndex } from "../testing/panel-mount";
import { TWO_YARNS } from "../testing/two-yarns";

beforeAll(stubMeasuring);
afterEach(cleanup);

/** A graphghan chart of 5 columns and 40 rows in two colours: 40 written rows. */
function chart(): ChartDocument {
  const pattern = createPattern({ craft: "graphghan", cols: 5, rows: 40, palette: TWO_YARNS, title: "Owl" });
  for (let i = 0; i < pattern.cells.length; i++) pattern.cells[i] = 1 + (i % 2);
  // Worked in rows, so the panel does not ask how first.
  return new ChartDocument({ ...pattern, instructions: { ...pattern.instructions, workDirection: "rows" } });
}

let serial = 0;
function note(change: Partial<TesterNoteView> = {}): TesterNoteView {
  serial += 1;
  return {
    id: `note-${serial}`,
    rowIndex: null,
    rowN: null,
    cell: null,
    kind: null,
    body: `Note ${serial}`,
    who: "",
    at: "2026-12-17T10:00:00.000Z",
    status: "open",
    replies: [],
    rowChanged: false,
    isNew: false,
    ...change,
  };
}

function shared(notes: readonly TesterNoteView[], extra: Partial<EditorShareSnapshot> = {}): EditorShareSnapshot {
  return {
    enabled: true,
    test: {
      title: "Owl test",
      testers: 2,
      newCount: notes.filter((n) => n.isNew && n.status === "open").length,
      checking: false,
      notes,
    },
    follow: null,
    ...extra,
  };
}

/** A share host whose snapshot the test sets; its operations are spies. */
function fakeShare(first: EditorShareSnapshot) {
  let snapshot = first;
  const listeners = new Set<() => void>();
  const host: EditorShareHost = {
    subscribe: (listener) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    getSnapshot: () => snapshot,
    reply: vi.fn(async () => true),
    setResolved: vi.fn(async () => true),
    markSeen: vi.fn(),
    sendUpdate: vi.fn(async () => undefined),
    manageTesters: vi.fn(),
    followOnPhone: vi.fn(),
    setCurrentRow: vi.fn(),
  };
  const set = (next: EditorShareSnapshot) =>
    act(() => {
      snapshot = next;
      listeners.forEach((listener) => listener());
    });
  return { host, set };
}

function mount(share: EditorShareHost, commands = createCommandRegistry()) {
  mountEditor({ props: { doc: chart(), share, commands } });
  return { commands };
}

const openPanel = () => fireEvent.click(screen.getByRole("button", { name: /^Tester notes/ }));
const noteItems = () => within(screen.getByRole("list", { name: "Tester notes" })).getAllByRole("listitem");

describe("the tester notes pill and panel", () => {
  it.each([
    ["checking", { ...shared([]), test: { ...shared([]).test!, checking: true } }, "Tester notes · checking…"],
    ["with new notes", shared([note({ isNew: true }), note({ isNew: true })]), "Tester notes · 2 new"],
    ["without new notes", shared([note()]), "Tester notes"],
  ])("the pill reads its label %s", (_, snapshot, label) => {
    mount(fakeShare(snapshot).host);
    expect(screen.getByRole("button", { name: label })).toBeTruthy();
  });

  it.each([
    ["signed out (the disabled value)", DISABLED_EDITOR_SHARE],
    ["a chart shared without a test", { enabled: true, test: null, follow: null }],
  ])("%s: no pill, no panel", (_, snapshot) => {
    mount(fakeShare(snapshot).host);
    expect(screen.queryByRole("button", { name: /^Tester notes/ })).toBeNull();
    expect(screen.queryByRole("heading", { name: "Tester notes" })).toBeNull();
  });

  it("opens on the open notes, newest first, with their places, tags and replies, and marks them seen", () => {
    const { host } = fakeShare(
      shared([
        note({ cell: [0, 4], body: "Wrong colour here", kind: "color", who: "Ann", isNew: true }),
        note({ rowIndex: 2, rowN: 3, cell: [37, 1], kind: "stitch_count", rowChanged: true }),
        note({ body: "Lovely <b>pattern</b>", replies: [{ body: "Thanks!", at: "2026-12-17T11:00:00.000Z" }] }),
        note({ rowIndex: 4, rowN: 5, status: "resolved", body: "Fixed one" }),
      ]),
    );
    mount(host);
    openPanel();
    expect(screen.getByRole("heading", { name: "Tester notes" })).toBeTruthy();
    expect(screen.getByText("Owl test · 2 testers")).toBeTruthy();
    expect(host.markSeen).toHaveBeenCalled();
    const items = noteItems();
    expect(items.map((item) => item.querySelector(".vqe-tester-note__place")?.textContent)).toEqual([
      `Row 1 · ${new Date("2026-12-17T10:00:00.000Z").toLocaleDateString()}`,
      `Row 3, stitch 2 · ${new Date("2026-12-17T10:00:00.000Z").toLocaleDateString()}`,
      `Stitch 5, chart row 40 · Ann · ${new Date("2026-12-17T10:00:00.000Z").toLocaleDateString()}`,
    ]);
    // A stranger's text is text: no markup from it.
    expect(within(items[0]).getByText("Lovely <b>pattern</b>")).toBeTruthy();
    expect(items[0].querySelector("b")).toBeNull();
    expect(items[0].textContent).toContain("You: Thanks!");
    expect(within(items[1]).getByText("Stitch count")).toBeTruthy();
    expect(within(items[1]).getByText("Row changed since this note")).toBeTruthy();
    expect(items[2].classList.contains("is-new")).toBe(true);
    // No cell and no row: nowhere to show.
    expect(within(items[0]).queryByRole("button", { name: "Show me" })).toBeNull();

    fireEvent.click(screen.getByRole("radio", { name: "Resolved" }));
    expect(noteItems().map((item) => item.querySelector(".vqe-tester-note__body")?.textContent)).toEqual(["Fixed one"]);
    expect(within(noteItems()[0]).getByRole("button", { name: "Reopen" })).toBeTruthy();
  });

  it.each([
    ["open", "No notes yet. They appear here as testers send them."],
    ["resolved", "Nothing resolved yet."],
  ])("an empty %s list says so", (shown, text) => {
    mount(fakeShare(shared([])).host);
    openPanel();
    if (shown === "resolved") fireEvent.click(screen.getByRole("radio", { name: "Resolved" }));
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("Show me moves the cursor to a note's stitch, or selects its row in the written instructions", () => {
    const { host } = fakeShare(shared([note({ rowIndex: 6, rowN: 7 }), note({ cell: [2, 3] })]));
    mount(host);
    openPanel();
    fireEvent.click(within(noteItems()[0]).getByRole("button", { name: "Show me" }));
    expect(screen.getByText(/^Row \d+, column 4, Yarn/)).toBeTruthy();

    fireEvent.click(within(noteItems()[1]).getByRole("button", { name: "Show me" }));
    expect(screen.getByRole("heading", { name: "Written instructions" })).toBeTruthy();
    expect(screen.queryByRole("heading", { name: "Tester notes" })).toBeNull();
    expect(selectedIndex("Rows")).toBe(6);
  });

  it.each([
    ["a cell below the chart", { cell: [40, 0] as [number, number] }],
    ["a cell right of the chart", { cell: [0, 5] as [number, number] }],
    ["a row past the written rows", { rowIndex: 40, rowN: 41 }],
  ])("%s gets no Show me", (_, place) => {
    mount(fakeShare(shared([note(place)])).host);
    openPanel();
    expect(within(noteItems()[0]).queryByRole("button", { name: "Show me" })).toBeNull();
  });

  it("replies with one form at a time: trimmed, at most 1,000 characters, kept open when sending fails", async () => {
    const older = note({ rowIndex: 0, rowN: 1 });
    const { host } = fakeShare(shared([older, note({ rowIndex: 1, rowN: 2 })]));
    mount(host);
    openPanel();
    fireEvent.click(within(noteItems()[0]).getByRole("button", { name: "Reply" }));
    fireEvent.click(within(noteItems()[1]).getByRole("button", { name: "Reply" }));
    expect(screen.getAllByRole("textbox", { name: "Reply" })).toHaveLength(1);
    const box = screen.getByRole("textbox", { name: "Reply" }) as HTMLTextAreaElement;
    expect(box.maxLength).toBe(1000);
    expect(box.placeholder).toBe("Your reply, shown on the tester's page");
    const send = within(noteItems()[1]).getByRole("button", { name: "Send" }) as HTMLButtonElement;
    fireEvent.change(box, { target: { value: "   " } });
    expect(send.disabled).toBe(true);

    vi.mocked(host.reply).mockResolvedValueOnce(false);
    fireEvent.change(box, { target: { value: `  ${"x".repeat(1005)}  ` } });
    await act(async () => fireEvent.click(send));
    expect(host.reply).toHaveBeenLastCalledWith(older.id, "x".repeat(1000));
    expect((screen.getByRole("textbox", { name: "Reply" }) as HTMLTextAreaElement).value).toContain("xxx");

    await act(async () => fireEvent.click(within(noteItems()[1]).getByRole("button", { name: "Send" })));
    expect(screen.queryByRole("textbox", { name: "Reply" })).toBeNull();
  });

  it("resolves, sends an update and manages testers through the host", () => {
    const only = note({ rowIndex: 0, rowN: 1 });
    const { host } = fakeShare(shared([only]));
    mount(host);
    openPanel();
    fireEvent.click(within(noteItems()[0]).getByRole("button", { name: "Resolve" }));
    expect(host.setResolved).toHaveBeenCalledWith(only.id, true);
    fireEvent.click(screen.getByRole("button", { name: "Send an update" }));
    expect(host.sendUpdate).toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Send to testers" }));
    expect(host.manageTesters).toHaveBeenCalled();
  });

  it("closes when the test goes (the user signed out)", () => {
    const { host, set } = fakeShare(shared([note({ rowIndex: 0 })]));
    mount(host);
    openPanel();
    set(DISABLED_EDITOR_SHARE);
    expect(screen.queryByRole("heading", { name: "Tester notes" })).toBeNull();
    expect(screen.queryByRole("button", { name: /^Tester notes/ })).toBeNull();
  });
});

const FOLLOW_COMMAND: CommandDefinition = {
  id: "share.followOnPhone",
  labelKey: "share.cmd.followOnPhone",
  run: () => undefined,
};

async function openInstructions(commands: ReturnType<typeof createCommandRegistry>) {
  await act(() => commands.execute("instructions.toggle"));
}

describe("the instruction panel's sharing", () => {
  it("badges the rows with open notes; resolving the only one takes its badge away", async () => {
    const onRow = note({ rowIndex: 2, rowN: 3 });
    const notes = [
      onRow,
      note({ rowIndex: 2, rowN: 3 }),
      note({ rowIndex: 5, status: "resolved" }),
      note({ cell: [0, 0] }),
    ];
    const { host, set } = fakeShare(shared(notes));
    const { commands } = mount(host);
    await openInstructions(commands);
    const badges = () =>
      options("Rows").map((row) => row.querySelector(".vqe-rows__badge")?.getAttribute("aria-label"));
    expect(badges()[2]).toBe("2 tester notes");
    expect(badges().filter(Boolean)).toHaveLength(1);
    set(shared(notes.slice(1)));
    expect(badges()[2]).toBe("1 tester note");
    set(shared([]));
    expect(badges().filter(Boolean)).toHaveLength(0);
  });

  it("while followed: done marks, a current row from the phone is chosen, a row chosen here is sent", async () => {
    const follow = (current: number | null, rev: number) => ({ current, done: new Set([0, 1]), rev });
    const { host, set } = fakeShare({ enabled: true, test: null, follow: follow(null, 1) });
    const { commands } = mount(host);
    await openInstructions(commands);
    expect(
      options("Rows")
        .map((row) => row.hasAttribute("data-done"))
        .slice(0, 3),
    ).toEqual([true, true, false]);

    set({ enabled: true, test: null, follow: follow(7, 2) });
    expect(selectedIndex("Rows")).toBe(7);
    expect(host.setCurrentRow).not.toHaveBeenCalled();
    // A current row past the rows is not taken.
    set({ enabled: true, test: null, follow: follow(99, 3) });
    expect(selectedIndex("Rows")).toBe(7);

    fireEvent.click(options("Rows")[9] as HTMLElement);
    expect(host.setCurrentRow).toHaveBeenLastCalledWith(9);
  });

  it("does not send the row while the chart is not followed", async () => {
    const { host } = fakeShare(shared([]));
    const { commands } = mount(host);
    await openInstructions(commands);
    fireEvent.click(options("Rows")[3] as HTMLElement);
    expect(host.setCurrentRow).not.toHaveBeenCalled();
    expect(options("Rows").some((row) => row.hasAttribute("data-done"))).toBe(false);
  });

  it.each([
    ["runs through the host when sharing is on and the command can run", shared([]), FOLLOW_COMMAND, null],
    [
      "stays off with a sign-in reason while signed out",
      DISABLED_EDITOR_SHARE,
      FOLLOW_COMMAND,
      "Sign in to follow this chart on your phone.",
    ],
    [
      "stays off while the remote switch hides the command",
      shared([]),
      { ...FOLLOW_COMMAND, isVisible: () => false },
      "Following charts on a phone is switched off at the moment.",
    ],
    [
      "stays off with the command's own reason",
      shared([]),
      { ...FOLLOW_COMMAND, isEnabled: () => false, disabledReasonKey: () => "instructions.followOnPhoneOff" },
      "Following charts on a phone is switched off at the moment.",
    ],
  ])("Follow on my phone %s", async (_, snapshot, command, reason) => {
    const commands = createCommandRegistry();
    commands.register([command]);
    const { host } = fakeShare(snapshot);
    mount(host, commands);
    await openInstructions(commands);
    const button = screen.getByRole("button", { name: "Follow on my phone" }) as HTMLButtonElement;
    expect(button.disabled).toBe(reason !== null);
    expect(button.getAttribute("aria-description")).toBe(reason);
    if (reason === null) {
      fireEvent.click(button);
      expect(host.followOnPhone).toHaveBeenCalled();
    }
  });

  it("does not offer Follow on my phone where the application has no such command", async () => {
    const commands = createCommandRegistry();
    mount(fakeShare(shared([])).host, commands);
    await openInstructions(commands);
    expect(screen.queryByRole("button", { name: "Follow on my phone" })).toBeNull();
  });
});
