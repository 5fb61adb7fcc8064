import * as z from "zod/mini";
import type { AccountKeyringGroup } from "../../../base/services/types";
import type { CommandTransport } from "../../../base/services/transport";

const tokenSchema = z.nullable(z.string());

/** The native keyring commands; a rejection (no keyring within its deadline) passes through. */
export function createDesktopAccountKeyring(transport: CommandTransport): AccountKeyringGroup {
  return {
    async get() {
      return tokenSchema.parse(await transport.invoke("account_token_get"));
    },
    async set(token) {
      await transport.invoke("account_token_set", { token });
    },
    async clear() {
      await transport.invoke("account_token_clear");
    },
  };
}
