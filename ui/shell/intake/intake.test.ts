// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MAX_PICTURE_FILE_BYTES } from "../../photo/intake";
import { PNG_HEADER_BYTES, pngHeader, samplePicture } from "../../photo/intake/testing/pictures";
import "./testing/blobs";
import { SHELL_TABLE_EN } from "../boot/shell-table";
import { createTranslator } from "../text";
import {
  claimPictures,
  editorClipboard,
  installDropGuard,
  installIntake,
  installPasteListener,
  offerPictureToClaim,
  openPickedPicture,
  pastePictureFromMenu,
  openDroppedPicture,
  pendingChartPhoto,
  pendingPhoto,
  readClipboardPicture,
  registerDropHandler,
  suspendDrops,
  type ChartOrPicture,
  type IntakeCore,
} from "./index";

const fileOf = (bytes: Uint8Array, name: string, type = ""): File =>
  new File([bytes as Uint8Array<ArrayBuffer>], name, { type });
const png = (name = "photo.png") => fileOf(samplePicture("png"), name, "image/png");
const file = (name: string, type = "") => fileOf(new TextEncoder().encode("x"), name, type);

/** A data transfer as drags and pastes carry it: files, items and types. */
function transfer(
  files: readonly File[],
  items?: readonly { kind: string; type: string; file?: File }[],
  types?: readonly string[],
) {
  const list = items ?? files.map((f) => ({ kind: "file", type: f.type, file: f }));
  return {
    files,
    items: list.map((i) => ({ kind: i.kind, type: i.type, getAsFile: () => i.file ?? null })),
    types: types ?? (files.length ? ["Files"] : ["text/plain"]),
    dropEffect: "uninitialized",
  };
}

/** Dispatches a drag or paste event carrying data on a target; answers the event. */
function fire(target: EventTarget, type: string, data: unknown, handledFirst = false) {
  const event = new Event(type, { bubbles: true, cancelable: true });
  Object.defineProperty(event, type === "paste" ? "clipboardData" : "dataTransfer", { value: data });
  if (handledFirst) event.preventDefault();
  target.dispatchEvent(event);
  return event as Event & { dataTransfer?: { dropEffect: string } };
}

const removers: (() => void)[] = [];
const keep = (remove: () => void) => removers.push(remove);
afterEach(() => {
  while (removers.length) removers.pop()!();
  document.body.innerHTML = "";
  pendingPhoto.take();
});

describe("the drop guard", () => {
  let dropped: File[];
  beforeEach(() => {
    dropped = [];
    keep(installDropGuard(window));
    keep(registerDropHandler((f) => dropped.push(f)));
  });

  it.each([
    ["a picture file", transfer([png()]), "copy"],
    ["a file of no type", transfer([file("rose.pes")]), "copy"],
    ["a file hidden behind the types list", { files: [], types: ["Files"], dropEffect: "" }, "copy"],
    ["a PDF", transfer([file("notes.pdf", "application/pdf")]), "none"],
    ["text from another program", transfer([]), "none"],
  ])("shows the drop effect for %s dragged in from outside", (_, data, effect) => {
    const event = fire(document.body, "dragover", data);
    expect(event.defaultPrevented).toBe(true);
    expect(event.dataTransfer?.dropEffect).toBe(effect);
  });

  it("takes only the first importable file of a drop", () => {
    const event = fire(document.body, "drop", transfer([file("chart.marrowlace"), png("one.png"), png("two.png")]));
    expect(event.defaultPrevented).toBe(true);
    expect(dropped.map((f) => f.name)).toEqual(["one.png"]);
  });

  it.each([
    ["a chart file", "chart.marrowlace"],
    ["a PDF", "notes.pdf"],
    ["a font", "font.ttf"],
  ])("swallows %s so the page is never replaced", (_, name) => {
    const event = fire(document.body, "drop", transfer([file(name)]));
    expect(event.defaultPrevented).toBe(true);
    expect(dropped).toEqual([]);
  });

  it("leaves drops that a part of the page handled to that part", () => {
    fire(document.body, "drop", transfer([png()]), true);
    expect(dropped).toEqual([]);
  });

  it("shows nothing can be dropped for a text selection dragged inside the page, and imports nothing", () => {
    fire(document.body, "dragstart", null);
    const over = fire(document.body, "dragover", transfer([]));
    expect(over.dataTransfer?.dropEffect).toBe("none");
    const drop = fire(document.body, "drop", transfer([png()]));
    expect(drop.defaultPrevented).toBe(true);
    expect(dropped).toEqual([]);
  });

  it("leaves a drag inside the page into a text field alone", () => {
    const field = document.body.appendChild(document.createElement("textarea"));
    fire(document.body, "dragstart", null);
    expect(fire(field, "dragover", transfer([])).defaultPrevented).toBe(false);
    expect(fire(field, "drop", transfer([])).defaultPrevented).toBe(false);
    // The drop ended the inner drag: a file from outside is taken again.
    fire(document.body, "drop", transfer([png()]));
    expect(dropped).toHaveLength(1);
  });

  it("swallows dropped files while a suspension holds, and takes them again once every one is released", () => {
    const [first, second] = [suspendDrops(), suspendDrops()];
    expect(fire(document.body, "dragover", transfer([png()])).dataTransfer?.dropEffect).toBe("none");
    expect(fire(document.body, "drop", transfer([png()])).defaultPrevented).toBe(true);
    first();
    first();
    fire(document.body, "drop", transfer([png()]));
    second();
    fire(document.body, "drop", transfer([png()]));
    expect(dropped).toHaveLength(1);
  });

  it("releases the handler only while it is still the registered one", () => {
    const later: File[] = [];
    const release = registerDropHandler((f) => later.push(f));
    keep(registerDropHandler((f) => dropped.push(f)));
    release();
    fire(document.body, "drop", transfer([png()]));
    expect([dropped.length, later.length]).toEqual([1, 0]);
  });
});

describe("the paste listener", () => {
  const unclaimed: File[] = [];
  const onNothing = vi.fn();
  beforeEach(() => {
    unclaimed.length = 0;
    onNothing.mockClear();
    keep(
      installPasteListener(window, {
        names: () => "Pasted picture",
        onNothing,
        onUnclaimed: (f) => (unclaimed.push(f), true),
      }),
    );
  });

  const dialog = () => {
    const element = document.body.appendChild(document.createElement("div"));
    element.setAttribute("role", "dialog");
    element.setAttribute("aria-modal", "true");
    return element;
  };

  it("gives a picture pasted while a claiming dialog is open to the dialog, never to the screen behind it", () => {
    const editor: File[] = [];
    const inDialog: File[] = [];
    keep(claimPictures({ onPicture: (f) => editor.push(f), dialog: false }));
    keep(claimPictures({ onPicture: (f) => inDialog.push(f), dialog: true }));
    const modal = dialog();
    const event = fire(document.body, "paste", transfer([png()]));
    expect(event.defaultPrevented).toBe(true);
    expect([editor.length, inDialog.length, unclaimed.length]).toEqual([0, 1, 0]);
    // Typing into a field of that dialog pastes text as usual.
    const input = modal.appendChild(document.createElement("input"));
    expect(fire(input, "paste", transfer([png()])).defaultPrevented).toBe(false);
    expect(inDialog).toHaveLength(1);
  });

  it.each([
    ["a text field", "input", "text"],
    ["a search field", "input", "search"],
    ["a text area", "textarea", null],
  ])("never takes a paste into %s", (_, tag, type) => {
    const field = document.body.appendChild(document.createElement(tag));
    if (type) field.setAttribute("type", type);
    expect(fire(field, "paste", transfer([png()])).defaultPrevented).toBe(false);
    expect(unclaimed).toEqual([]);
  });

  it("asks the web view for the paste key everywhere but in text fields", () => {
    const before = (target: Element) => {
      const event = new Event("beforepaste", { bubbles: true, cancelable: true });
      target.dispatchEvent(event);
      return event.defaultPrevented;
    };
    const field = document.body.appendChild(document.createElement("textarea"));
    expect([before(document.body), before(field)]).toEqual([true, false]);
  });

  it("takes a paste on a checkbox like any other", () => {
    const box = document.body.appendChild(document.createElement("input"));
    box.setAttribute("type", "checkbox");
    fire(box, "paste", transfer([png()]));
    expect(unclaimed).toHaveLength(1);
  });

  it.each([
    ["image.png", "image/png", "Pasted picture.png"],
    ["holiday.jpg", "image/jpeg", "holiday.jpg"],
  ])("names a pasted %s as %s", (name, type, answer) => {
    fire(document.body, "paste", transfer([new File(["x"], name, { type })]));
    expect(unclaimed.map((f) => [f.name, f.type])).toEqual([[answer, type]]);
  });

  it("reads a picture offered only as a clipboard item", () => {
    const blob = new File(["x"], "", { type: "" });
    fire(
      document.body,
      "paste",
      transfer(
        [],
        [
          { kind: "string", type: "text/html" },
          { kind: "file", type: "image/png", file: blob },
        ],
      ),
    );
    expect(unclaimed.map((f) => [f.name, f.type])).toEqual([["Pasted picture.png", "image/png"]]);
  });

  it("tells a claimer's paste without a picture, and leaves text pastes without a claim alone", () => {
    expect(fire(document.body, "paste", transfer([])).defaultPrevented).toBe(false);
    expect(onNothing).not.toHaveBeenCalled();
    keep(claimPictures({ onPicture: () => undefined, dialog: false }));
    expect(fire(document.body, "paste", transfer([])).defaultPrevented).toBe(true);
    expect(onNothing).toHaveBeenCalledOnce();
  });

  it("passes over claims that take only the paste command", () => {
    const got: File[] = [];
    keep(claimPictures({ onPicture: (f) => got.push(f), dialog: false, events: false }));
    fire(document.body, "paste", transfer([png()]));
    expect([got.length, unclaimed.length]).toEqual([0, 1]);
    expect(offerPictureToClaim(png())).toBe(true);
    expect(got).toHaveLength(1);
  });
});

describe("a paste whose event carries no data", () => {
  it("reads the picture from the clipboard itself and routes it as a paste", async () => {
    const unclaimed: File[] = [];
    const onNothing = vi.fn();
    const readClipboard = vi.fn(async () => png());
    keep(
      installPasteListener(window, {
        names: () => "Pasted picture",
        onNothing,
        onUnclaimed: (f) => (unclaimed.push(f), true),
        readClipboard,
      }),
    );
    fire(document.body, "paste", transfer([], [], []));
    await vi.waitFor(() => expect(unclaimed).toHaveLength(1));
    // A claimer with nothing on the clipboard hears so; text pastes never read the clipboard.
    readClipboard.mockResolvedValueOnce(null as unknown as File);
    keep(claimPictures({ onPicture: () => undefined, dialog: false }));
    fire(document.body, "paste", transfer([], [], []));
    await vi.waitFor(() => expect(onNothing).toHaveBeenCalledOnce());
    fire(document.body, "paste", transfer([]));
    expect(readClipboard).toHaveBeenCalledTimes(2);
  });
});

/** A clipboard whose `read` answers the given items or fails with the given error name. */
function clipboard(items: readonly Record<string, Blob | Error>[] | string) {
  return {
    read: async () => {
      if (typeof items === "string") throw Object.assign(new Error(items), { name: items });
      return items.map((types) => ({
        types: Object.keys(types),
        getType: async (type: string) => {
          const value = types[type];
          if (value instanceof Error) throw value;
          return value;
        },
      }));
    },
  } as unknown as Clipboard;
}

describe("readClipboardPicture", () => {
  const blob = (type: string) => new Blob(["x"], { type });
  it.each([
    ["no clipboard reading at all", undefined, { kind: "empty" }],
    ["a refusal", clipboard("NotAllowedError"), { kind: "blocked" }],
    ["a security refusal", clipboard("SecurityError"), { kind: "blocked" }],
    ["any other failure", clipboard("DataError"), { kind: "empty" }],
    ["only text", clipboard([{ "text/plain": blob("text/plain") }]), { kind: "empty" }],
  ])("answers %s", async (_, board, answer) => {
    expect(await readClipboardPicture({ baseName: "Pasted picture" }, board)).toEqual(answer);
  });

  it("takes PNG over GIF, and passes over an item that fails to deliver", async () => {
    const board = clipboard([
      { "image/png": new Error("gone") },
      { "image/gif": blob("image/gif"), "image/png": blob("image/png") },
    ]);
    const answer = await readClipboardPicture({ baseName: "Pasted picture" }, board);
    expect(answer.kind === "picture" && [answer.file.name, answer.file.type]).toEqual([
      "Pasted picture.png",
      "image/png",
    ]);
  });
});

describe("an SVG drawing on the clipboard", () => {
  const svg = (body: string) => `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">${body}</svg>`;
  const drawing = svg('<rect width="10" height="10" fill="#c00" onclick="steal()"/><script>steal()</script>');
  const text = (value: string, type = "text/plain") => new Blob([value], { type });
  /** Reads `items` with a drawer that records what it was given to draw. */
  async function read(items: readonly Record<string, Blob | Error>[]) {
    const drawn: string[] = [];
    const drawSvg = async (given: string) => {
      drawn.push(given);
      return new Blob(["png"], { type: "image/png" });
    };
    const answer = await readClipboardPicture({ baseName: "Pasted picture", drawSvg }, clipboard(items));
    return { answer, drawn };
  }

  it.each([
    ["as a drawing's type", { "image/svg+xml": text(drawing, "image/svg+xml") }],
    ["as text", { "text/plain": text(drawing) }],
    [
      "as text after an XML declaration and a comment",
      { "text/plain": text(`<?xml version="1.0"?>\n<!-- x -->${drawing}`) },
    ],
  ])("pastes %s as a PNG of the sanitised drawing only", async (_, item) => {
    const { answer, drawn } = await read([item]);
    expect(answer.kind === "picture" && [answer.file.name, answer.file.type]).toEqual([
      "Pasted picture.png",
      "image/png",
    ]);
    expect(drawn).toHaveLength(1);
    expect(drawn[0]).toContain("<rect");
    expect(drawn[0]).not.toMatch(/script|onclick|steal/);
  });

  it.each([
    ["a document type", `<!DOCTYPE svg [<!ENTITY x "y">]>${svg("")}`, "unreadable"],
    ["broken markup", svg("<rect"), "unreadable"],
    ["a drawing over the side limit", '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20000 10"/>', "tooBig"],
  ])("refuses %s without drawing anything, as a drawing's type and as text", async (_, value, reason) => {
    const items: Record<string, Blob>[] = [
      { "image/svg+xml": text(value, "image/svg+xml") },
      { "text/plain": text(value) },
    ];
    for (const item of items) {
      const { answer, drawn } = await read([item]);
      expect(answer).toEqual({ kind: "refused", reason });
      expect(drawn).toEqual([]);
    }
  });

  it("a drawing that will not draw is refused as unreadable", async () => {
    const drawSvg = async () => Promise.reject(new Error("decode failed"));
    const board = clipboard([{ "text/plain": text(drawing) }]);
    expect(await readClipboardPicture({ baseName: "Pasted picture", drawSvg }, board)).toEqual({
      kind: "refused",
      reason: "unreadable",
    });
  });

  it("a picture beats a drawing, and text that is not a drawing is no picture", async () => {
    const both = await read([
      { "image/svg+xml": text(drawing, "image/svg+xml") },
      { "image/gif": text("g", "image/gif") },
    ]);
    expect(both.answer.kind === "picture" && both.answer.file.type).toBe("image/gif");
    expect(both.drawn).toEqual([]);
    expect((await read([{ "text/plain": text("a note about <svg> elements") }])).answer).toEqual({ kind: "empty" });
  });
});

/** A core of spies with the program's English catalogue; the chart-or-picture question answers `answer`. */
function intakeCore(activeChart: unknown = undefined, answer: ChartOrPicture = "cancel") {
  const toasts: string[] = [];
  const calls: string[] = [];
  const core: IntakeCore = {
    t: createTranslator(SHELL_TABLE_EN, { platformKeys: { mod: "Ctrl", alt: "Alt" } }),
    platform: "linux",
    log: {
      info: (event, fields) => calls.push(`info ${event} ${JSON.stringify(fields)}`),
      warn: (event, fields) => calls.push(`warn ${event} ${JSON.stringify(fields)}`),
    },
    overlays: {
      showToast: (toast) => toasts.push(toast.message),
      setStartIntent: (intent) => calls.push(`intent ${intent}`),
      askChartOrPicture: async (fileName) => {
        calls.push(`ask ${fileName}`);
        return answer;
      },
    },
    documents: { openStartTab: () => calls.push("openStartTab"), activeChart },
  };
  return { core, toasts, calls };
}

/** A file of the given size whose bytes are never read by the check. */
const sized = (name: string, size: number): File => Object.defineProperty(file(name), "size", { value: size });

describe("opening a dropped or pasted file", () => {
  beforeEach(() => keep(installDropGuard(window)));

  it("starts a new chart on the start tab's photo path with the file handed over", async () => {
    const { core, toasts, calls } = intakeCore();
    keep(installIntake(core));
    fire(document.body, "drop", transfer([png("cat.png")]));
    await vi.waitFor(() => expect(calls).toEqual(["openStartTab", "intent photo"]));
    expect(toasts).toEqual([]);
    expect(pendingPhoto.take()?.name).toBe("cat.png");
  });

  it.each([
    [
      "one byte over 100 MB",
      sized("big.png", MAX_PICTURE_FILE_BYTES + 1),
      "This picture is too big to use (over 100 MB). Try saving a smaller copy.",
      "tooBigFile",
    ],
    [
      "of 120 megapixels",
      fileOf(pngHeader(20000, 6000), "wide.png", "image/png"),
      "This picture is too big to use (120 megapixels). Try a copy under 100 megapixels.",
      "tooManyPixels",
    ],
    [
      "cut off after its header",
      fileOf(pngHeader(64, 64).slice(0, PNG_HEADER_BYTES), "cut.png", "image/png"),
      "We can't read this picture: the PNG file stops before the picture ends. Copy or save it again, or save it as a JPG.",
      "pngCutShort",
    ],
    [
      "that is not a picture inside",
      fileOf(new TextEncoder().encode("GIF8"), "a.gif", "image/gif"),
      "We can't read this picture. Try saving it as a JPG or PNG first.",
      "unreadable",
    ],
  ])("refuses a picture %s with its toast, opening nothing", async (_, picture, message, kind) => {
    const { core, toasts, calls } = intakeCore();
    keep(installIntake(core));
    fire(document.body, "drop", transfer([picture]));
    await vi.waitFor(() => expect(toasts).toEqual([message]));
    expect(calls).toEqual([`warn photo.refused {"kind":"${kind}"}`]);
    expect(pendingPhoto.take()).toBeUndefined();
  });

  it("hands an embroidery design on without reading it as a picture", async () => {
    const { core, calls } = intakeCore();
    keep(installIntake(core));
    fire(document.body, "drop", transfer([file("rose.pes")]));
    await vi.waitFor(() => expect(calls).toEqual(["openStartTab", "intent photo"]));
  });

  it("gives a dropped picture to the editor that claims pictures, but still opens an embroidery design", async () => {
    const { core, calls } = intakeCore({ id: "chart" });
    keep(installIntake(core));
    const claimed: string[] = [];
    const release = editorClipboard(core).claim((f) => claimed.push(f.name));
    fire(document.body, "drop", transfer([png("cat.png")]));
    fire(document.body, "drop", transfer([file("rose.pes")]));
    await vi.waitFor(() => expect(calls).toEqual(["openStartTab", "intent photo"]));
    expect(claimed).toEqual(["cat.png"]);
    release();
    fire(document.body, "drop", transfer([png("dog.png")]));
    await vi.waitFor(() => expect(pendingPhoto.take()?.name).toBe("dog.png"));
    expect(claimed).toEqual(["cat.png"]);
  });

  it("leaves a keyboard paste to the open chart, and takes it on the start tab", async () => {
    const withChart = intakeCore({ id: "chart" });
    const removeChart = installIntake(withChart.core);
    expect(fire(document.body, "paste", transfer([png()])).defaultPrevented).toBe(false);
    removeChart();
    const { core, calls } = intakeCore();
    keep(installIntake(core));
    expect(fire(document.body, "paste", transfer([png("image.png")])).defaultPrevented).toBe(true);
    await vi.waitFor(() =>
      expect(calls).toEqual(['info photo.pasted {"via":"keys","type":"image/png"}', "openStartTab", "intent photo"]),
    );
    expect(pendingPhoto.take()?.name).toBe("Pasted picture.png");
  });
});

describe("a picture that may be a photo of a printed chart", () => {
  it.each<[string, boolean, ChartOrPicture, string[], "chart" | "photo" | null]>([
    ["the user says it is a chart", true, "chart", ["ask cat.png", "openStartTab", "intent chartPhoto"], "chart"],
    ["the user says it is a picture", true, "picture", ["ask cat.png", "openStartTab", "intent photo"], "photo"],
    ["the user closes the question", true, "cancel", ["ask cat.png"], null],
    ["the quick read finds no chart", false, "chart", ["openStartTab", "intent photo"], "photo"],
  ])("goes where it should when %s", async (_, looksLikeChart, answer, expected, opened) => {
    const { core, calls } = intakeCore(undefined, answer);
    await openDroppedPicture(core, png("cat.png"), async () => looksLikeChart);
    expect(calls).toEqual(expected);
    const chart = pendingChartPhoto.take();
    const photo = pendingPhoto.take();
    expect(chart ? "chart" : photo ? "photo" : null).toBe(opened);
    if (chart) expect(chart).toEqual({ kind: "photo", name: "cat.png", bytes: samplePicture("png") });
  });

  it("never reads an embroidery design as a chart", async () => {
    const { core, calls } = intakeCore(undefined, "chart");
    const quickRead = vi.fn(async () => true);
    await openDroppedPicture(core, file("rose.pes"), quickRead);
    expect(quickRead).not.toHaveBeenCalled();
    expect(calls).toEqual(["openStartTab", "intent photo"]);
  });
});

describe("a design picked in a file dialog", () => {
  const files = (size: number) => ({
    stat: vi.fn(async (_path: string) => ({ size, mtimeMs: 1 })),
    read: vi.fn(async (_path: string) => new Uint8Array([1, 2, 3])),
  });

  it("goes to the start tab's photo path with its bytes, as a dropped one does", async () => {
    const { core, toasts, calls } = intakeCore();
    await openPickedPicture(core, files(3), { path: "/home/me/Rose.dst", name: "Rose.dst" });
    expect(calls).toEqual(["openStartTab", "intent photo"]);
    expect(toasts).toEqual([]);
    expect(pendingPhoto.take()).toEqual({ name: "Rose.dst", bytes: new Uint8Array([1, 2, 3]) });
  });

  it("is refused by its size before it is read", async () => {
    const { core, toasts, calls } = intakeCore();
    const service = files(MAX_PICTURE_FILE_BYTES + 1);
    await openPickedPicture(core, service, { path: "/home/me/Rose.dst", name: "Rose.dst" });
    expect(service.read).not.toHaveBeenCalled();
    expect(toasts).toEqual(["This picture is too big to use (over 100 MB). Try saving a smaller copy."]);
    expect(calls).toEqual(['warn photo.refused {"kind":"tooBigFile"}']);
  });
});

describe("the paste-picture command", () => {
  const withClipboard = (board: Clipboard) => {
    vi.stubGlobal("navigator", { clipboard: board });
    keep(() => vi.unstubAllGlobals());
  };

  it.each([
    [
      "refused",
      clipboard("NotAllowedError"),
      "Marrowlace couldn't read your clipboard from the menu. Press Ctrl+V to paste the picture instead.",
      "photo.paste.blocked",
    ],
    [
      "empty",
      clipboard([]),
      "There's no picture on your clipboard to paste. Copy one first, then try again.",
      "photo.paste.nothing",
    ],
  ])("says what to do when the clipboard is %s", async (_, board, message, event) => {
    withClipboard(board);
    const { core, toasts, calls } = intakeCore();
    await pastePictureFromMenu(core);
    expect(toasts).toEqual([message]);
    expect(calls).toEqual([`info ${event} {"via":"menu"}`]);
  });

  it("gives the picture to the screen that claims pictures, even one that takes only the command", async () => {
    withClipboard(
      clipboard([{ "image/png": new Blob([samplePicture("png") as Uint8Array<ArrayBuffer>], { type: "image/png" }) }]),
    );
    const got: File[] = [];
    keep(claimPictures({ onPicture: (f) => got.push(f), dialog: false, events: false }));
    const { core, calls } = intakeCore();
    await pastePictureFromMenu(core);
    expect(got.map((f) => f.name)).toEqual(["Pasted picture.png"]);
    expect(calls).toEqual(['info photo.pasted {"via":"menu","type":"image/png"}']);
  });

  it("starts a new chart from the picture when nothing claims it", async () => {
    withClipboard(
      clipboard([{ "image/png": new Blob([samplePicture("png") as Uint8Array<ArrayBuffer>], { type: "image/png" }) }]),
    );
    const { core, calls } = intakeCore();
    await pastePictureFromMenu(core);
    expect(calls.slice(1)).toEqual(["openStartTab", "intent photo"]);
    expect(pendingPhoto.take()?.bytes).toEqual(samplePicture("png"));
  });
});
