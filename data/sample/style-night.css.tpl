/* Night style of the encyclopedia's pages: dark backgrounds, light text. The
   client writes style.css from this template in night mode, putting the
   article font size in place of %BASESIZE%. Pictures keep their own colours. */
body { font-family: "DejaVu Serif", Georgia, serif; font-size: %BASESIZE%; color: #dcdcd6; background: #1c1e22; margin: 8px 12px; }
td, p, li, dir { font-size: %BASESIZE%; }
h2 { font-size: 160%; color: #e6b8a2; margin: 4px 0 8px 0; }
h3 { font-size: 130%; color: #e6b8a2; border-bottom: 1px solid #4a4438; }
h4 { font-size: 115%; color: #dcb48e; }
a { color: #8fb8f0; text-decoration: none; }
a:hover { text-decoration: underline; }
a.existlink { color: #8fb8f0; }
img.noborder { border: 0; }
.NavMenu { background: #2b2822; border: 1px solid #4a4438; font-weight: bold; }
.NavMenu a { color: #e6b8a2; }
table.article { line-height: 1.4; }
table.vrezka { background: #25272b; border: 1px solid #4a4438; margin: 0 0 8px 12px; }
table.pic { float: right; margin: 0 0 8px 12px; border: 1px solid #4a4438; background: #25272b; }
td.picdesc { font-size: 90%; text-align: center; color: #b8b8b0; }
/* Colours the pages set themselves (the closing box, rows of parallel texts,
   other days of the chronology, notices in blue) in night tones. */
[bgcolor] { background: #2b2822; }
td[style] { background: #35373c !important; }
font[color] { color: #8fb8f0; }
