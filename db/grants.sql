-- The two logins every client carries. Each may do exactly what the program does and nothing
-- more: a leaked client credential can add reports and read them, but not change, delete or
-- drop anything, nor see another database.

CREATE USER 'qxtpmd'@'%' IDENTIFIED BY 'qxtpmd';
GRANT SELECT, INSERT ON qxtpmd.ysjww TO 'qxtpmd'@'%';
GRANT SELECT, INSERT ON qxtpmd.ysjwx TO 'qxtpmd'@'%';
GRANT SELECT, INSERT ON qxtpmd.ysjqq TO 'qxtpmd'@'%';
GRANT SELECT, INSERT ON qxtpmd.dpts TO 'qxtpmd'@'%';

CREATE USER 'hbrnle'@'%' IDENTIFIED BY 'hbrnle';
GRANT SELECT ON hbrnle.sfst TO 'hbrnle'@'%';
