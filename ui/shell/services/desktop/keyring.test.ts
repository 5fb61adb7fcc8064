import { describe, expect, it } from "vitest";
import { desktopOver, fakeHost } from "../testing/desktop";

describe("desktop account keyring", () => {
  it("reads, keeps and clears the token through the native commands", async () => {
    const host = fakeHost().reply("account_token_get", "tok").reply("account_token_set", null);
    host.reply("account_token_clear", null);
    const keyring = (await desktopOver(host)).accountKeyring!;
    expect(await keyring.get()).toBe("tok");
    await keyring.set("next");
    await keyring.clear();
    expect(host.callsOf("account_token_set").map((c) => c.args)).toEqual([{ token: "next" }]);
    expect(host.callsOf("account_token_clear")).toHaveLength(1);
  });

  it("rejects when no keyring answers or the answer is not a token", async () => {
    const unavailable = { kind: "unavailable", message: "the keyring is unavailable: no bus" };
    const host = fakeHost().reject("account_token_set", unavailable).reply("account_token_get", 7);
    const keyring = (await desktopOver(host)).accountKeyring!;
    await expect(keyring.set("tok")).rejects.toEqual(unavailable);
    await expect(keyring.get()).rejects.toThrow();
  });
});
