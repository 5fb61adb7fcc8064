import type { GraphicPacksGroup, OfferedGraphicPack } from "../../../base/services/types";
import { asBytes, type CommandTransport } from "../../../base/services/transport";

const isOffered = (v: unknown): v is OfferedGraphicPack => {
  const e = v as Partial<OfferedGraphicPack> | null;
  return (
    !!e &&
    typeof e.id === "string" &&
    typeof e.name === "string" &&
    Number.isInteger(e.version) &&
    typeof e.downloaded === "boolean"
  );
};

/** The bridge over `graphic_packs_offered` and `graphic_pack_read`; malformed list entries are left out. */
export function createDesktopGraphicPacks(transport: CommandTransport): GraphicPacksGroup {
  return {
    async offered() {
      const answer = await transport.invoke("graphic_packs_offered", {});
      return Array.isArray(answer) ? answer.filter(isOffered) : [];
    },
    async read(id) {
      return asBytes(await transport.invoke("graphic_pack_read", { id }), "graphic_pack_read");
    },
  };
}
