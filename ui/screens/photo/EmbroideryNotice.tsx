// What the photo screen tells about an embroidery design: the chart will be
// a close copy of a sewn path, not the design itself, and where its
// colours come from. Shown on every step until the chart is made; it has no
// close button.
import { embroideryMakerName, type EmbroideryInfo } from "../../document";
import { useCore } from "../../shell/core";

export function EmbroideryNotice({ info }: { readonly info: EmbroideryInfo }) {
  const { t } = useCore();
  return (
    <section className="vq-photo__notice" role="note" aria-label={t("embroidery.approx.title")}>
      <h2 className="vq-photo__notice-title">{t("embroidery.approx.title")}</h2>
      <p>
        {t("embroidery.approx.body", {
          maker: embroideryMakerName(t, info.format),
          stitches: info.stitchCount,
          width: info.widthMm,
          height: info.heightMm,
        })}
      </p>
      <p>
        {t("embroidery.colors.blocks", { n: info.colorBlocks })}{" "}
        {info.colorsFromFile
          ? t("embroidery.colors.fromFile")
          : t("embroidery.colors.standIn", { format: info.format })}
      </p>
    </section>
  );
}
