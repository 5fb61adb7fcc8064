import { useMemo } from "react";
import { loadPrintFonts } from "../../print/fonts/load";
import { brandWatermark, loadBrandLogo, shopJpegQuality, shopPictureConfig } from "../../seller";
import { useCore, useDocuments, useSettings } from "../../shell/core";
import { ShopPicturesView } from "./ShopPicturesView";

/**
 * The shop pictures dialog over the active chart: the remote `shopPictures`
 * and `pictureExport` settings, the brand kit, and the chart file's folder
 * as where the folder dialog opens.
 */
export function ShopPicturesDialog({ onClose }: { readonly onClose: () => void }) {
  const core = useCore();
  useDocuments();
  const { brand } = useSettings();
  const tab = core.documents.activeChart;
  const { flags } = core.remoteConfig.config;
  const { files } = core.services;
  // one configuration while the remote settings stay the same: the preview redraws when it changes
  const config = useMemo(() => shopPictureConfig(flags.shopPictures), [flags.shopPictures]);
  return (
    <ShopPicturesView
      key={tab?.id ?? "none"}
      source={tab?.doc?.pattern ?? null}
      {...(tab?.path ? { defaultFolder: files.dirname(tab.path) } : {})}
      config={config}
      jpegQuality={shopJpegQuality(flags.pictureExport)}
      brand={{
        businessName: brand.businessName,
        hasLogo: brand.logo !== null,
        watermarkOn: brand.watermark.on,
        logo: () => loadBrandLogo(brand.logo),
        // read when asked: saving takes the watermark afresh from the settings
        watermark: () => brandWatermark(core.settings.get().brand),
      }}
      files={files}
      reveal={files.reveal}
      showToast={(toast) => void core.overlays.showToast(toast)}
      log={core.log}
      t={core.t}
      locale={navigator.language || "en-US"}
      loadFonts={loadPrintFonts}
      onClose={onClose}
      openSettings={() => core.overlays.openDialog({ kind: "settings", section: "brand" })}
    />
  );
}
