export { Banner, type BannerProps, type BannerKind, type BannerAction } from "./Banner";
export { ConfigBanners, type ConfigBannersProps } from "./ConfigBanners";
export { TabNoticeBar, focusNoticeBar } from "./TabNoticeBar";
export {
  configBanners,
  isSitePath,
  type RemoteBannerSource,
  type RemoteMessage,
  type ConfigBanner,
} from "./config-banners";
export { noticeBanner, recoveryFailedBanner, type NoticeBanner, type NoticeAction } from "./notice-banner";
export { folderOfPath } from "./folder-of-path";
export { isVersionBelow, versionLabel } from "./version";
export { BANNER_TEXT_EN } from "./text.en";
