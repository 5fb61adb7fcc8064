import { describe, expect, it } from "vitest";
import { StoreDownloadError } from "../../../base/services/store-download";
import { FakeTransport } from "../testing/fake-transport";
import { createDesktopStoreAssets } from "./store-assets";

const PROGRESS = "store-download-progress";

describe("the native store commands' bridge", () => {
  it("refuses an aborted signal without invoking anything", async () => {
    const transport = new FakeTransport();
    const controller = new AbortController();
    controller.abort();
    const assets = createDesktopStoreAssets(transport);
    await expect(assets.download("T", "tok", { signal: controller.signal })).rejects.toEqual(
      new StoreDownloadError("cancelled"),
    );
    expect(transport.calls).toEqual([]);
  });

  it("passes progress on, cancels with the download's own token and stops listening", async () => {
    const transport = new FakeTransport();
    const controller = new AbortController();
    const seen: [number, number][] = [];
    let finish: (bytes: unknown) => void = () => undefined;
    transport
      .answer("store_asset_download", () => new Promise((resolve) => (finish = resolve)))
      .reply("store_asset_cancel", null);
    const download = createDesktopStoreAssets(transport).download("T", "tok", {
      signal: controller.signal,
      onProgress: (received, total) => seen.push([received, total]),
    });
    await new Promise((resolve) => setTimeout(resolve, 0));
    transport.emit(PROGRESS, { key: "a", received: 4, total: 10 });
    // Another key still reaches the listener; a payload of the wrong shape does not.
    transport.emit(PROGRESS, { key: "b", received: 10, total: 10 });
    transport.emit(PROGRESS, { received: "x" });
    controller.abort();
    finish(new Uint8Array([1, 2]).buffer);
    expect(await download).toEqual(new Uint8Array([1, 2]));
    expect(seen).toEqual([
      [4, 10],
      [10, 10],
    ]);
    const [started] = transport.callsOf("store_asset_download");
    expect(started?.args).toMatchObject({ document: "T", bearer: "tok" });
    const token = started?.args?.cancel;
    expect(typeof token).toBe("number");
    expect(transport.callsOf("store_asset_cancel").map((c) => c.args)).toEqual([{ cancel: token }]);
    expect(transport.listenerCount(PROGRESS)).toBe(0);
    // A later abort reaches nothing.
    controller.abort();
    expect(transport.callsOf("store_asset_cancel")).toHaveLength(1);
  });

  it("hands native rejections on unchanged and reads cached copies", async () => {
    const transport = new FakeTransport()
      .reject("store_asset_download", "store_download:paused")
      .answer("store_asset_cached", (call) => (call.args?.document === "none" ? null : new Uint8Array([7])))
      .reply("store_asset_promote", null)
      .reject("store_asset_discard", "store_download:storage");
    const assets = createDesktopStoreAssets(transport);
    await expect(assets.download("T", "tok", { onProgress: () => undefined })).rejects.toBe("store_download:paused");
    expect(transport.listenerCount(PROGRESS)).toBe(0);
    expect(await assets.cached("none")).toBeNull();
    expect(await assets.cached("T")).toEqual(new Uint8Array([7]));
    await expect(assets.promote("T")).resolves.toBeUndefined();
    await expect(assets.discard("T")).rejects.toBe("store_download:storage");
    // Two downloads never share a token.
    transport.reply("store_asset_download", new Uint8Array());
    await assets.download("T", "tok");
    await assets.download("T", "tok");
    const tokens = transport.callsOf("store_asset_download").map((c) => c.args?.cancel);
    expect(new Set(tokens).size).toBe(tokens.length);
  });
});
