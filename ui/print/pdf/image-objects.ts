import { pdfRef } from "./format";
import type { Deflater, PdfObjectTable } from "./object-table";
import type { ImageUse } from "./uses";

/** A picture as an image XObject, after its soft mask when it has one. */
export async function writeImage(table: PdfObjectTable, use: ImageUse, deflate: Deflater | null): Promise<void> {
  const size = `/Width ${use.columns} /Height ${use.rows}`;
  if (use.softMask) {
    await table.stream(
      use.softMask.objectNumber,
      `/Type /XObject /Subtype /Image ${size} /ColorSpace /DeviceGray /BitsPerComponent 8 /Interpolate true`,
      use.softMask.alpha,
      deflate,
    );
  }
  const mask = use.softMask ? ` /SMask ${pdfRef(use.softMask.objectNumber)}` : "";
  await table.stream(
    use.objectNumber,
    `/Type /XObject /Subtype /Image ${size} /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate ${use.interpolate}${mask}`,
    use.rgb,
    deflate,
  );
}
