/* Style of the encyclopedia's pages. The client writes style.css from this
   template, putting the article font size in place of %BASESIZE%. */
body { font-family: "DejaVu Serif", Georgia, serif; font-size: %BASESIZE%; color: #202020; background: #ffffff; margin: 8px 12px; }
td, p, li, dir { font-size: %BASESIZE%; }
h2 { font-size: 160%; color: #5a1e1e; margin: 4px 0 8px 0; }
h3 { font-size: 130%; color: #5a1e1e; border-bottom: 1px solid #d8c8a8; }
h4 { font-size: 115%; color: #6a3e1e; }
a { color: #1a4a8a; text-decoration: none; }
a:hover { text-decoration: underline; }
a.existlink { color: #1a4a8a; }
img.noborder { border: 0; }
.NavMenu { background: #f3ecdc; border: 1px solid #d8c8a8; font-weight: bold; }
.NavMenu a { color: #5a1e1e; }
table.article { line-height: 1.4; }
table.vrezka { background: #faf6ea; border: 1px solid #d8c8a8; margin: 0 0 8px 12px; }
table.pic { float: right; margin: 0 0 8px 12px; border: 1px solid #d8c8a8; background: #faf6ea; }
td.picdesc { font-size: 90%; text-align: center; color: #404040; }
