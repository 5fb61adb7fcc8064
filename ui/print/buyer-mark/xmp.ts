import { SERVICE_ORIGIN } from "../../base/service-origin";
import type { BuyerMark } from "./mark";

/** The PDF Info entry that holds a buyer copy's token. */
export const BUYER_MARK_INFO_KEY = "MarrowlaceBuyerMark";

const escapeXml = (text: string): string =>
  text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");

/**
 * The XMP packet of a buyer copy: the plan's title (left out when empty),
 * name, order, copy id, date and token, in the buyer-mark namespace on the
 * service origin. Readers look only for `vqb:mark`, so the origin may
 * change between builds.
 */
export function buyerMarkXmp(mark: BuyerMark, token: string, origin: string = SERVICE_ORIGIN): string {
  const lines = [
    '<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?>',
    '<x:xmpmeta xmlns:x="adobe:ns:meta/">',
    '<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">',
    `<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:vqb="https://${origin}/ns/buyer-mark/1.0/">`,
    ...(mark.title === ""
      ? []
      : [`<dc:title><rdf:Alt><rdf:li xml:lang="x-default">${escapeXml(mark.title)}</rdf:li></rdf:Alt></dc:title>`]),
    `<vqb:licensedTo>${escapeXml(mark.name)}</vqb:licensedTo>`,
    `<vqb:order>${escapeXml(mark.order)}</vqb:order>`,
    `<vqb:copyId>${mark.copyId}</vqb:copyId>`,
    `<vqb:madeOn>${escapeXml(mark.madeOn)}</vqb:madeOn>`,
    `<vqb:mark>${token}</vqb:mark>`,
    "</rdf:Description>",
    "</rdf:RDF>",
    "</x:xmpmeta>",
    '<?xpacket end="w"?>',
  ];
  return lines.join("\n");
}
