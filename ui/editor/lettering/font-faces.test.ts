import { describe, expect, it } from "vitest";
import { OwnFaces, type FaceBytes } from "./font-faces";

/** Byte loaders the test answers by hand, to see what is read when. */
function loaders() {
  const asked: string[] = [];
  const answers = new Map<string, (bytes: Uint8Array | null) => void>();
  const load =
    (key: string): FaceBytes =>
    () => {
      asked.push(key);
      return new Promise((resolve) => answers.set(key, resolve));
    };
  const answer = async (key: string, bytes: Uint8Array | null) => {
    answers.get(key)!(bytes);
    await new Promise((r) => setTimeout(r, 0));
  };
  return { asked, load, answer };
}

describe("faces for the font list's names", () => {
  it("reads one font at a time, the most recently asked first, and remembers each answer", async () => {
    const registered: string[] = [];
    const faces = new OwnFaces(async (family, source) => {
      registered.push(family);
      return typeof source !== "string" && source.length > 1;
    });
    const { asked, load, answer } = loaders();
    const heard: Record<string, string | null> = {};
    for (const key of ["a", "b", "c"]) faces.request(key, load(key), (f) => (heard[key] = f));
    faces.request("b", load("b"), (f) => (heard.b2 = f));
    expect(asked).toEqual(["a"]);
    await answer("a", new Uint8Array(4));
    expect(asked).toEqual(["a", "b"]);
    await answer("b", new Uint8Array(1)); // the page refuses it
    await answer("c", null); // no bytes
    expect(heard).toEqual({ a: "vq-face-1", b: null, b2: null, c: null });
    expect(registered).toEqual(["vq-face-1", "vq-face-2"]);
    // Known answers come back at once, with no second read.
    let again: string | null | undefined;
    faces.request("a", load("a"), (f) => (again = f));
    expect([again, faces.known("c"), asked.length]).toEqual(["vq-face-1", null, 3]);
  });

  it("drops a key nobody waits for any more, and survives a failing read", async () => {
    const faces = new OwnFaces(async () => true);
    const { asked, load, answer } = loaders();
    faces.request("busy", load("busy"), () => undefined);
    const cancel = faces.request("gone", load("gone"), () => undefined);
    faces.request(
      "broken",
      () => Promise.reject(new Error("unreadable")),
      () => undefined,
    );
    cancel();
    await answer("busy", new Uint8Array(8));
    expect(asked).toEqual(["busy"]);
    expect([faces.known("broken"), faces.known("gone")]).toEqual([null, undefined]);
  });

  it("registers a built-in font's asset once", () => {
    const sources: string[] = [];
    const faces = new OwnFaces(async (_family, source) => (sources.push(String(source)), true));
    expect(faces.builtin("archivo", "/fonts/a.woff2")).toBe(faces.builtin("archivo", "/fonts/a.woff2"));
    expect(sources).toEqual(['url("/fonts/a.woff2")']);
  });
});
